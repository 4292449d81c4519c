#include "window/Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <limits>
#include <tuple>

#include "markup/line/GenerateMarkup.h"
#include "tintwright/Version.h"
#include "window/Colours.h"
#include "window/Fonts.h"
#include "window/LetterLimit.h"
#include "window/MarkupBox.h"
#include "window/OnClick.h"
#include "window/Pictures.h"
#include "window/Swatch.h"
#include "window/TextBox.h"

namespace tintwright {
namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QRect& place) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setGeometry(place);
  // Not auto-default: outside a dialog Qt would make a button the default one while it has
  // the focus and leave none behind it. Enter on a focused button is the window's to handle.
  button->setAutoDefault(false);
  return button;
}

// A button that disables itself leaves the focus on no control, where Enter presses the
// default button. Qt would pass the focus on to the next control, which would take Enter.
void SetEnabled(QWidget* control, bool enabled) {
  if (!enabled && control->window()->focusWidget() == control) control->clearFocus();
  control->setEnabled(enabled);
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QRect& place) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setGeometry(place);
  return edit;
}

// What OK needs of a letter, measured once: the size a plain-text label takes for it (its
// size hint, which lays the text out six times; for a letter with hundreds of marks that
// costs more than all the rest of OK), and its line's ascent, in whole pixels as a line edit
// takes it: the letter then lands on the strip's baseline at the fraction of a pixel it
// lands on in the text box, and is drawn with the same rows.
struct LetterSize {
  QSize size;
  int ascent;
};

// face is the window font's own. A letter it draws has the font's line; one drawn partly
// from a fallback face (a CJK letter, an emoji) may have a taller line, which only laying it
// out tells. The others are not laid out: that would cost as much again as their size.
LetterSize Measure(const QLabel& label, const QRawFont& face) {
  const QSize size = label.fontMetrics().boundingRect(0, 0, 2000, 2000, Qt::AlignLeft, label.text()).size();
  const QList<uint> codePoints = label.text().toUcs4();
  if (std::all_of(codePoints.cbegin(), codePoints.cend(), [&face](uint c) { return face.supportsCharacter(c); })) {
    return {size, label.fontMetrics().ascent()};
  }
  QTextLayout layout(label.text(), label.font());
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  return {size, qRound(line.ascent())};
}

// The preview's step: one letter of Courier New. A letter that fits one cell takes one, as
// every letter did in the layout; a wider one (a CJK letter, an emoji) takes as many whole
// cells as its glyph needs, so that the next letter's opaque label leaves it whole.
constexpr int kCell = 10;
int Cells(int width) { return std::max(1, (width + kCell - 1) / kCell); }

// Puts a letter's label at its cell, sized to its text, its line's baseline on the strip's.
// The label reaches up to the strip's inside, so that marks rising above the line (those on
// capitals) show; a top margin holds the line down. What would reach the bevels (a letter
// past the strip's end, a fallback face's line taller than the strip has room for) is
// masked off: the letter stays where it belongs and is cut only there.
void PlaceLetter(QLabel* label, int cell, const LetterSize& letter, const QRect& inside, int baseline) {
  const int lineTop = baseline - letter.ascent;
  const int top = std::min(inside.top(), lineTop);
  label->setContentsMargins(0, lineTop - top, 0, 0);
  const QRect place(3 + kCell * cell, top, letter.size.width(), lineTop - top + letter.size.height());
  label->setGeometry(place);
  const QRect shown = place.intersected(inside);
  if (shown.isEmpty()) {
    label->resize(0, 0);  // wholly past the strip's end; an empty mask would be no mask
  } else if (shown != place) {
    label->setMask(shown.translated(-place.topLeft()));
  }
}

void Describe(QWidget* widget, const QString& what) {
  widget->setAccessibleName(what);
  widget->setToolTip(what);
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ColorDialog1(this) {
  setObjectName("Form1");
  setWindowTitle(kTintwrightTitle);
  setWindowIcon(ApplicationIcon());
  setFixedSize(529, 126);
  setFont(WindowFont());
  setLayoutDirection(Qt::LeftToRight);  // whatever the application's direction

  BitBtn1 = MakeButton(this, "BitBtn1", QString(11, ' '), {8, 96, 73, 25});
  BitBtn1->setIcon(HandLeftPicture());
  BitBtn2 = MakeButton(this, "BitBtn2", QString(10, ' '), {120, 96, 73, 25});
  BitBtn2->setIcon(HandRightPicture());
  BitBtn2->setLayoutDirection(Qt::RightToLeft);  // its picture stands right of the caption
  Edit5 = new TTextBox(kTextBoxLimits, this);
  Edit5->setObjectName("Edit5");
  Edit5->setGeometry(8, 8, 513, 21);
  Edit5->setFont(CourierFont());
  Edit5->setAccessibleName("Text");
  BitBtn3 = MakeButton(this, "BitBtn3", "OK", {336, 96, 75, 25});
  BitBtn3->setIcon(OkPicture());
  BitBtn3->setDefault(true);
  Panel1 = CreatePanel(clLightYellow);
  BitBtn4 = MakeButton(this, "BitBtn4", "Clear", {448, 96, 75, 25});
  BitBtn4->setIcon(ClearPicture());
  BitBtn4->setEnabled(false);
  Edit3 = new TMarkupBox(this);
  Edit3->setObjectName("Edit3");
  Edit3->setGeometry(9, 71, 512, 21);
  Edit3->setEnabled(false);
  Edit3->setFocusPolicy(Qt::NoFocus);
  Edit3->setMaxLength(std::numeric_limits<int>::max());  // the markup is never cut
  Edit3->setAccessibleName("Markup");
  Button1 = MakeButton(this, "Button1", QString(), {224, 96, 75, 25});

  // The swatches lie on their buttons, above them.
  Edit1 = MakeEdit(this, "Edit1", {40, 103, 25, 11});
  MakeSwatch(Edit1, clRed);
  Edit2 = MakeEdit(this, "Edit2", {128, 103, 25, 11});
  MakeSwatch(Edit2, clBlue);
  Edit4 = MakeEdit(this, "Edit4", {232, 100, 59, 17});
  MakeSwatch(Edit4, clLightYellow);
  for (auto [button, swatch, what] :
       {std::tuple{BitBtn1, Edit1, "Start colour"}, std::tuple{BitBtn2, Edit2, "End colour"},
        std::tuple{Button1, Edit4, "Preview background"}}) {
    Describe(button, what);
    Describe(swatch, what);
    button->setAccessibleDescription(swatch->accessibleDescription());  // the focus lands on the button
  }

  setTabOrder(BitBtn1, BitBtn2);
  setTabOrder(BitBtn2, Edit5);
  setTabOrder(Edit5, BitBtn3);
  setTabOrder(BitBtn3, BitBtn4);
  setTabOrder(BitBtn4, Button1);
  Edit5->setFocus();

  OnClick(BitBtn1, this, &TForm1::BitBtn1Click);
  OnClick(BitBtn2, this, &TForm1::BitBtn2Click);
  OnClick(Button1, this, &TForm1::Button1Click);
  OnClick(BitBtn3, this, &TForm1::BitBtn3Click);
  OnClick(BitBtn4, this, &TForm1::BitBtn4Click);
  connect(qApp, &QApplication::focusChanged, this, &TForm1::ShowDefaultButton);
}

TForm1::~TForm1() {
  // The controls lose the focus as they are destroyed, after this part of the window is gone.
  disconnect(qApp, &QApplication::focusChanged, this, &TForm1::ShowDefaultButton);
}

TPanel* TForm1::CreatePanel(TColor color) {
  auto* panel = new TPanel(this);
  panel->setObjectName("Panel1");
  panel->setGeometry(8, 40, 513, 25);
  panel->SetColor(color);
  panel->setFont(Edit5->font());  // the letters' font, which their labels take from the strip
  panel->show();
  return panel;
}

void TForm1::PickColour(QPushButton* button, QLineEdit* swatch) {
  ColorDialog1.SetColor(SwatchColor(swatch));
  // Shown before the focus returns to the button, so that a screen reader hears the new colour.
  ColorDialog1.Execute([button, swatch](TColor chosen) {
    SetSwatchColor(swatch, chosen);
    button->setAccessibleDescription(swatch->accessibleDescription());
  });
}

void TForm1::BitBtn1Click() { PickColour(BitBtn1, Edit1); }

void TForm1::BitBtn2Click() { PickColour(BitBtn2, Edit2); }

void TForm1::Button1Click() {
  PickColour(Button1, Edit4);
  Panel1->SetColor(SwatchColor(Edit4));  // the letters' backgrounds follow; their colours stay
}

void TForm1::BitBtn3Click() {
  const QByteArray text = Edit5->text().toUtf8();
  SetEnabled(BitBtn3, false);
  SetEnabled(BitBtn4, true);
  const TColor startColor = SwatchColor(Edit1);
  const TColor endColor = SwatchColor(Edit2);
  if (text.isEmpty()) return;

  const GeneratedMarkup generated =
      GenerateMarkup({text.constData(), static_cast<std::size_t>(text.size())}, startColor, endColor);
  Edit3->setText(Edit3->text() + QString::fromStdString(generated.markup));
  // Each letter is measured once: laying out a colour emoji decodes its picture every time.
  QHash<QString, LetterSize> measured;
  // The letters stand as far below the strip's bevels as the text box's below its frame: a
  // clear row, then the row the marks on capitals reach above the font's ascent.
  const QRect inside = Panel1->Inside();
  const int baseline = inside.top() + 2 + Panel1->fontMetrics().ascent();
  const QRawFont face = QRawFont::fromFont(Panel1->font());
  int cell = 0;
  for (const LetterPaint& paint : generated.letters) {
    auto* label = new QLabel(QString::fromStdString(paint.letter), Panel1);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // the line atop the contents, its baseline its ascent below
    QPalette colours;
    colours.setColor(QPalette::WindowText, ToQColor(paint.previewColor));
    label->setPalette(colours);          // only the text colour: the background follows the panel
    label->setAutoFillBackground(true);  // opaque
    auto letter = measured.constFind(label->text());
    if (letter == measured.cend()) letter = measured.insert(label->text(), Measure(*label, face));
    PlaceLetter(label, cell, *letter, inside, baseline);
    cell += Cells(letter->size.width());
    label->show();
  }
  Panel1->setAccessibleName(QString::fromUtf8(text));  // heard as one word, not letter by letter
  // Edit3's whole text, as selecting it and copying would put it there; a box without the
  // focus shows no selection, and selecting would lay the markup out once more.
  QGuiApplication::clipboard()->setText(Edit3->text());
}

void TForm1::BitBtn4Click() {
  Edit3->setText(QString());
  SetEnabled(BitBtn3, true);
  SetEnabled(BitBtn4, false);
  delete Panel1;  // and its letters with it
  Panel1 = CreatePanel(SwatchColor(Edit4));
  Panel1->stackUnder(BitBtn4);  // the old strip's place among the controls, read in that order by screen readers
}

void TForm1::ShowDefaultButton() {
  // OK looks like the default button unless another button has the focus, which shows the
  // focus instead; no button ever shows both.
  auto* focused = qobject_cast<QPushButton*>(focusWidget());
  BitBtn3->setDefault(focused == nullptr || focused == BitBtn3);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  // Enter presses the focused button; with the focus anywhere else (or on no control) it
  // presses OK, unless a modifier is held or OK is disabled.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  auto* focused = qobject_cast<QAbstractButton*>(focusWidget());
  const bool modified = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
  if (enter && focused != nullptr) {
    focused->click();
    return;
  }
  if (enter && !modified && BitBtn3->isEnabled()) {
    BitBtn3->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tintwright
