#pragma once

#include <QWidget>

#include "markup/core/TColor.h"

namespace tintwright {

// A panel with a lowered outer and a lowered inner bevel, one pixel each, filled with its
// colour. Its colour is its palette's window colour, so child labels that fill their
// background follow it when it changes.
class TPanel : public QWidget {
 public:
  explicit TPanel(QWidget* parent);
  TColor Color() const;
  void SetColor(TColor color);
  // The part inside the bevels, where children may paint.
  QRect Inside() const { return rect().adjusted(kBevels, kBevels, -kBevels, -kBevels); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  static constexpr int kBevels = 2;  // the outer and the inner, one pixel each
};

}  // namespace tintwright
