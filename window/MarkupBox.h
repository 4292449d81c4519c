#pragma once

#include <QLineEdit>

namespace tintwright {

// The markup box: a line edit that only the program fills and nobody scrolls, so that it
// shows the end of its text. It keeps the line edit's text and accessibility and looks as
// a line edit with its text looks, but draws itself, laying out only the end it shows.
//
// A line edit lays its whole text out on every change and measures it whole again on
// every paint, and Qt decodes a colour emoji's picture afresh each time it lays one out:
// 50 six-person emoji took 20 ms per change and 40 ms per paint. Here the line edit's own
// layout, which is never drawn, takes no fallback fonts, so that a letter the window font
// lacks costs it no more than one it has; paintEvent lays out, with fallbacks, the last
// tags that fill the box.
class TMarkupBox : public QLineEdit {
 public:
  explicit TMarkupBox(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tintwright
