#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "markup/core/TColor.h"
#include "window/ColorDialog.h"
#include "window/Panel.h"

namespace tintwright {

// Tintwright's one window. It reads its controls, has the engine colour the text, and shows
// the result; it keeps no state of its own beyond its controls: the colours live in the
// swatches, the ready or shown state in the enabled flags of OK and Clear.
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The controls, in their tab order. They keep the names the window's layout gives them
  // (Edit1 to Edit5, BitBtn1 to BitBtn4, Button1, Panel1, ColorDialog1), as fields and as
  // object names, so that the layout and the code name each control alike.
  QPushButton* BitBtn1;  // start colour
  QLineEdit* Edit1;      // its swatch
  QPushButton* BitBtn2;  // end colour
  QLineEdit* Edit2;      // its swatch
  QLineEdit* Edit5;      // the text
  QPushButton* BitBtn3;  // OK
  TPanel* Panel1;        // the preview strip; replaced by Clear
  QPushButton* BitBtn4;  // Clear
  QLineEdit* Edit3;      // the markup
  QPushButton* Button1;  // preview background colour
  QLineEdit* Edit4;      // its swatch
  TColorDialog ColorDialog1;

  void BitBtn1Click();
  void BitBtn2Click();
  void Button1Click();
  void BitBtn3Click();
  void BitBtn4Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowDefaultButton();
  TPanel* CreatePanel(TColor color);
  void PickColour(QPushButton* button, QLineEdit* swatch);
};

}  // namespace tintwright
