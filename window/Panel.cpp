/*
 * Keeps the panel's colour in its palette alone: SetColor writes the window role, and Color and
 * paintEvent read it back, so the two cannot disagree.
 */
#include "window/Panel.h"

#include <QPainter>

#include "window/Colours.h"

namespace tintwright {

TPanel::TPanel(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

TColor TPanel::Color() const { return FromQColor(palette().color(QPalette::Window)); }

void TPanel::SetColor(TColor color) {
  QPalette colours;
  colours.setColor(QPalette::Window, ToQColor(color));
  setPalette(colours);  // only the window role: the children keep their own text colours
  update();
}

void TPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  const QColor shadow(128, 128, 128);
  const QColor highlight(255, 255, 255);
  QRect edge = rect();
  for (int bevel = 0; bevel < kBevels; ++bevel) {  // outer, then inner: both lowered
    painter.setPen(shadow);
    painter.drawLine(edge.topLeft(), edge.topRight());
    painter.drawLine(edge.topLeft(), edge.bottomLeft());
    // The highlight goes on after the shadow, so the top-right and bottom-left corner pixels end
    // up white.
    painter.setPen(highlight);
    painter.drawLine(edge.bottomLeft(), edge.bottomRight());
    painter.drawLine(edge.topRight(), edge.bottomRight());
    // After both passes edge equals Inside(): a strip 25 pixels high keeps rows 2 to 22.
    edge.adjust(1, 1, -1, -1);
  }
}

}  // namespace tintwright
