#pragma once

#include <QWidget>

#include "markup/TColor.h"

namespace tintwright {

// A panel with a lowered outer and a lowered inner bevel, one pixel each, filled with its
// colour. Its colour is its palette's window colour, so child labels that fill their
// background follow it when it changes.
class TPanel : public QWidget {
 public:
  explicit TPanel(QWidget* parent);
  TColor Color() const;
  void SetColor(TColor color);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tintwright
