#include "window/MarkupBox.h"

#include <QPainter>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <algorithm>

namespace tintwright {
namespace {

// Where markup's layout splits cleanly: at a tag that starts as another ends. No letter,
// mark or joiner spans such a point, and what comes before it ends in a left-to-right tag,
// so the text after it is laid out as it is within the whole.
qsizetype TagStartAtOrBefore(const QString& text, qsizetype at) {
  const qsizetype tagEnd = at > 0 ? text.lastIndexOf(u"><", at - 1) : -1;
  return tagEnd < 0 ? 0 : tagEnd + 1;
}

// What a line edit shows of text: control characters but the tab as spaces.
QString Shown(QString text) {
  std::replace_if(
      text.begin(), text.end(),
      [](QChar c) {
        return (c < u'\x20' && c != u'\t') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
      },
      u' ');
  return text;
}

// Lays text out on one line as a line edit does, left to right as markup starts with a
// tag, the line starting at x.
QTextLine LayOut(QTextLayout& layout, const QString& text, qreal x = 0) {
  layout.setText(text);
  QTextOption option;
  option.setTextDirection(Qt::LeftToRight);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setPosition({x, 0});
  layout.endLayout();
  return line;
}

constexpr int kTextMargin = 2;  // a line edit's, left and right of its text

}  // namespace

TMarkupBox::TMarkupBox(QWidget* parent) : QLineEdit(parent) {
  QFont withoutFallbacks;
  withoutFallbacks.setStyleStrategy(QFont::NoFontMerging);
  setFont(withoutFallbacks);  // the rest of the font is the window's
}

void TMarkupBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
  const QRect contents =
      style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
  painter.setClipRect(contents);
  if (text().isEmpty()) return;

  // The end, from the last tag far enough back to fill the box, laid out with fallbacks
  // where it stands in the whole. What comes before it is laid out only as the line edit
  // lays it out, without them: for every letter the window font has, that is the width it
  // takes in the whole, to the fraction of a pixel at which the end's glyphs are drawn.
  const QString whole = Shown(text());
  QFont shownFont = font();
  shownFont.setStyleStrategy(QFont::StyleStrategy(shownFont.styleStrategy() & ~QFont::NoFontMerging));
  QTextLayout before(QString(), font());
  QTextLayout end(QString(), shownFont);
  QTextLine line;
  for (qsizetype length = 128;; length *= 2) {
    qsizetype from = TagStartAtOrBefore(whole, whole.size() - length);
    if (whole.indexOf(u'\t', from) >= 0) from = 0;  // Qt draws a tab to a stop counted from where the drawn line starts
    line = LayOut(end, whole.sliced(from), LayOut(before, whole.first(from)).naturalTextWidth());
    if (from == 0 || line.naturalTextWidth() > contents.width()) break;
  }

  // Placed as a line edit places its text with the cursor at the end: centred by the
  // height of its glyphs or of the font, whichever is taller, on the font's baseline, and
  // scrolled so that the end stands at the right unless the whole fits.
  const QFontMetrics metrics(shownFont);
  const int height = std::max(metrics.boundingRect(end.text()).height(), metrics.height());
  const QRect lineRect(contents.x() + kTextMargin, contents.y() + (contents.height() - height + 1) / 2,
                       contents.width() - 2 * kTextMargin, height);
  const int widthUsed = qRound(line.x() + line.naturalTextWidth()) + 1;
  const int cursorX = qRound(line.cursorToX(end.text().size()));
  const int scroll = widthUsed <= lineRect.width() ? 0 : cursorX - lineRect.width() + 1;
  painter.setPen(palette().text().color());
  end.draw(&painter, lineRect.topLeft() - QPoint(scroll, qRound(line.ascent()) - metrics.ascent()), {}, contents);
}

}  // namespace tintwright
