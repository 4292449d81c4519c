#pragma once

#include <QClipboard>
#include <QLineEdit>

#include "window/LetterLimit.h"

namespace tintwright {

// The single-line text box of the window. It holds no more than its limits allow (see
// LetterLimit): a typed letter that does not fit is refused, and a paste or a drop is cut to
// what fits before Qt sees it, so that the paste stays one step on the undo history and no
// more of a huge clipboard is looked at than can fit.
//
// Its frame is one pixel wide, and its text sits one row lower than Qt would place it, so
// that the marks on capitals (the breve of Й, the ring of Å) keep a clear row between
// themselves and the frame while the descenders stay inside it. The text stays on that row
// when an emoji or a CJK letter, drawn from a taller fallback face, joins the line.
class TTextBox : public QLineEdit {
 public:
  TTextBox(TextLimits limits, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Paste(QClipboard::Mode mode);
  // Inserts what fits of text where a paste would put it, as one undo step.
  void InsertFitting(const QString& text);
  // Ends the undo step in progress: Qt starts a new one when the cursor moves or the box is
  // cleared.
  void EndUndoStep();

  TextLimits limits_;
};

}  // namespace tintwright
