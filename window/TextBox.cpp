#include "window/TextBox.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyleOptionFrame>

namespace tintwright {

TTextBox::TTextBox(TextLimits limits, QWidget* parent) : QLineEdit(parent), limits_(limits) {
  setValidator(new LetterLimit(limits, this));
  // Qt copies at most this many UTF-16 units of anything inserted by a way this class does
  // not cut itself. A text that long is already past the byte bound (a unit takes at least
  // a byte), so such a change is refused whole, never cut inside a letter.
  setMaxLength(static_cast<int>(limits.maxBytes) + 1);
  setFrame(false);             // drawn in paintEvent, one pixel wide
  setTextMargins(1, 2, 1, 0);  // the text one row lower than Qt centres it, as far from the left as framed
  // Centred, the line would rise by half of whatever a fallback face (an emoji's, a CJK
  // letter's) adds to its height, and the accents of the capitals beside it would lose their
  // top row to the margin above. From the top, the line stays where Qt centres this font's
  // own line, whatever letters share it.
  setAlignment((alignment() & ~Qt::AlignVertical_Mask) | Qt::AlignTop);
}

void TTextBox::InsertFitting(const QString& text) {
  const QString current = this->text();
  const int start = hasSelectedText() ? selectionStart() : cursorPosition();
  const int end = hasSelectedText() ? selectionEnd() : start;
  const qsizetype fitting =
      FittingLength(QStringView(current).left(start), text, QStringView(current).mid(end), limits_);
  EndUndoStep();
  insert(text.left(fitting));
  EndUndoStep();
}

void TTextBox::Paste(QClipboard::Mode mode) {
  if (isReadOnly()) return;
  const QString clip = QGuiApplication::clipboard()->text(mode);
  if (!clip.isEmpty() || hasSelectedText()) InsertFitting(clip);
}

void TTextBox::EndUndoStep() {
  if (text().isEmpty()) {
    // No place to move to; the step may still be in progress (all of the text just deleted),
    // and clearing ends it, with nothing to clear.
    clear();
    return;
  }
  const int cursor = cursorPosition();
  const int anchor = !hasSelectedText() ? cursor : cursor == selectionStart() ? selectionEnd() : selectionStart();
  const int away = cursor == 0 ? static_cast<int>(text().size()) : 0;
  setCursorPosition(away);
  if (anchor == cursor) {
    setCursorPosition(cursor);
  } else {
    setSelection(anchor, cursor - anchor);
  }
}

void TTextBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    // Ctrl+Shift+Insert pastes the X11 selection, as in Qt's own line edit.
    const bool selection = QGuiApplication::clipboard()->supportsSelection() && event->key() == Qt::Key_Insert &&
                           event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    Paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TTextBox::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() && !isReadOnly()) {
    deselect();
    Paste(QClipboard::Selection);
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void TTextBox::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  for (QAction* action : menu->actions()) {
    // Qt's own Paste item, found by its name or, where it has none, by its text.
    if (action->objectName() == "edit-paste" || action->text().startsWith(QLineEdit::tr("&Paste"))) {
      disconnect(action, &QAction::triggered, nullptr, nullptr);
      connect(action, &QAction::triggered, this, [this] { Paste(QClipboard::Clipboard); });
    }
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void TTextBox::dropEvent(QDropEvent* event) {
  const QString dropped = event->mimeData()->text();
  if (dropped.isNull() || isReadOnly()) {
    QLineEdit::dropEvent(event);
    return;
  }
  // Qt inserts the text at the drop point; it gets what fits there.
  const QString current = text();
  const int at = cursorPositionAt(event->position().toPoint());
  QMimeData fitting;
  fitting.setText(
      dropped.left(FittingLength(QStringView(current).left(at), dropped, QStringView(current).mid(at), limits_)));
  QDropEvent cut(event->position(), event->possibleActions(), &fitting, event->buttons(), event->modifiers());
  cut.setDropAction(event->dropAction());
  EndUndoStep();
  QLineEdit::dropEvent(&cut);
  EndUndoStep();
  event->setDropAction(cut.dropAction());
  event->setAccepted(cut.isAccepted());
}

void TTextBox::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  // The style's frame, focus colour included, without the inner line it adds inside: that
  // line would take the row that keeps the marks on capitals clear of the frame.
  QStyleOptionFrame frame;
  initStyleOption(&frame);
  frame.lineWidth = 1;
  QPainter painter(this);
  painter.setClipRegion(QRegion(rect()).subtracted(rect().adjusted(1, 1, -1, -1)));
  painter.fillRect(rect(), palette().window());  // the corners outside the rounded frame
  style()->drawPrimitive(QStyle::PE_FrameLineEdit, &frame, &painter, this);
}

}  // namespace tintwright
