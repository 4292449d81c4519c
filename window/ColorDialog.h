#pragma once

#include <QColorDialog>
#include <functional>

#include "markup/core/TColor.h"

namespace tintwright {

// The colour dialog the three colour buttons share: Qt's own, the same on every desktop. Its
// sixteen custom colour slots are shared by every button for the rest of the run and kept
// by nothing after it (see TApplication).
class TColorDialog {
 public:
  explicit TColorDialog(QWidget* owner);

  // The colour offered when the dialog opens and, once the user confirms, the one chosen.
  TColor Color() const { return color_; }
  void SetColor(TColor color) { color_ = color; }

  // Runs the dialog modally. Confirmed: takes the chosen colour, hands it to confirmed while
  // the dialog is still open, and keeps the custom colours as the user left them. Cancelled:
  // the colour and the custom colours stay as they were.
  bool Execute(const std::function<void(TColor)>& confirmed = {});

 private:
  // Qt's dialog behind it, built on first use: it is the heaviest thing in the window and
  // the window should open without waiting for it.
  QColorDialog* Dialog();

  QWidget* owner_;
  QColorDialog* dialog_ = nullptr;  // owned by the window
  TColor color_ = 0;
};

}  // namespace tintwright
