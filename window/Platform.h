#pragma once

// The few services of the old desktop platform that the window expects and Qt lacks: an
// application object with a title and one failure handler for every click handler, colour
// swatches, TColor conversion and the window's fonts.

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <exception>

#include "markup/TColor.h"

namespace tintwright {

inline QColor ToQColor(TColor color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }
TColor FromQColor(const QColor& color);

// A swatch is a disabled line edit without text whose background is the colour it holds. It
// lies on a button and lets clicks through to it.
void MakeSwatch(QLineEdit* swatch, TColor color);
void SetSwatchColor(QLineEdit* swatch, TColor color);
TColor SwatchColor(const QLineEdit* swatch);

// "MS Sans Serif", 11 pixels, bold, or the closest sans serif the machine has.
QFont WindowFont();
// "Courier New", 16 pixels, bold, or a face with the same metrics: Liberation Mono, in the
// face with the combining marks, which TApplication adds where the system has an older one.
QFont CourierFont();

// The command line Qt is given: the program's name alone. The program reads no arguments,
// so none of Qt's own (-reverse, -style, ...) can change the window; the display and the
// platform are still chosen through the environment (DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM).
class ProgramNameOnly {
 protected:
  int argumentCount_ = 1;
  char programName_[11] = "tintwright";
  char* arguments_[2] = {programName_, nullptr};
};

class TApplication : private ProgramNameOnly, public QApplication {
 public:
  TApplication();

  // Shown by the desktop for the program and as the caption of its message boxes.
  const QString& Title() const { return title_; }
  void SetTitle(const QString& title) { title_ = title; }

  // Shows the program's main window. Taskbars that label a window with its icon name show
  // the title there (X11: WM_ICON_NAME and _NET_WM_ICON_NAME); the caption stays the window's.
  void ShowMainForm(QWidget& form);

  // What the program does with a failure that escapes a click handler: a message box with
  // the title, the failure's message and an error icon; then the program goes on.
  void HandleException(std::exception_ptr failure);

 private:
  QString title_;
};

// The application-wide failure handler, reached from any handler.
void HandleException(std::exception_ptr failure);

// Runs receiver->handler() on each click of button; a failure it throws reaches the
// application's failure handler instead of leaving through Qt.
template <typename Receiver>
void OnClick(QAbstractButton* button, Receiver* receiver, void (Receiver::*handler)()) {
  QObject::connect(button, &QAbstractButton::clicked, receiver, [receiver, handler] {
    try {
      (receiver->*handler)();
    } catch (...) {
      HandleException(std::current_exception());
    }
  });
}

}  // namespace tintwright
