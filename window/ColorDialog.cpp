#include "window/ColorDialog.h"

#include <array>

#include "window/Platform.h"

namespace tintwright {

TColorDialog::TColorDialog(QWidget* owner) : dialog_(new QColorDialog(owner)) {
  dialog_->setObjectName("ColorDialog1");
  dialog_->setOption(QColorDialog::DontUseNativeDialog);
  dialog_->setModal(true);
}

bool TColorDialog::Execute() {
  std::array<QColor, 16> customColours;
  for (int i = 0; i < QColorDialog::customCount(); ++i) customColours[static_cast<std::size_t>(i)] = QColorDialog::customColor(i);
  dialog_->setCurrentColor(ToQColor(color_));
  if (dialog_->exec() == QDialog::Accepted) {
    color_ = FromQColor(dialog_->selectedColor());
    return true;
  }
  for (int i = 0; i < QColorDialog::customCount(); ++i) QColorDialog::setCustomColor(i, customColours[static_cast<std::size_t>(i)]);
  return false;
}

}  // namespace tintwright
