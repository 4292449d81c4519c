#include "window/ColorDialog.h"

#include <array>

#include "window/Colours.h"

namespace tintwright {

TColorDialog::TColorDialog(QWidget* owner) : owner_(owner) {}

QColorDialog* TColorDialog::Dialog() {
  if (dialog_ == nullptr) {
    dialog_ = new QColorDialog(owner_);
    dialog_->setObjectName("ColorDialog1");
    dialog_->setOption(QColorDialog::DontUseNativeDialog);
    dialog_->setModal(true);
  }
  return dialog_;
}

bool TColorDialog::Execute(const std::function<void(TColor)>& confirmed) {
  std::array<QColor, 16> customColours;
  for (int i = 0; i < QColorDialog::customCount(); ++i)
    customColours[static_cast<std::size_t>(i)] = QColorDialog::customColor(i);
  QColorDialog* dialog = Dialog();
  dialog->setCurrentColor(ToQColor(color_));
  // Qt tells the choice before it hides the dialog, and hiding it gives the focus back
  // to the window: whatever takes the focus then already says the new colour.
  const QMetaObject::Connection chosen =
      QObject::connect(dialog, &QColorDialog::colorSelected, dialog, [&](const QColor& colour) {
        if (confirmed) confirmed(FromQColor(colour));
      });
  const bool accepted = dialog->exec() == QDialog::Accepted;
  QObject::disconnect(chosen);
  if (accepted) {
    color_ = FromQColor(dialog->selectedColor());
    return true;
  }
  for (int i = 0; i < QColorDialog::customCount(); ++i)
    QColorDialog::setCustomColor(i, customColours[static_cast<std::size_t>(i)]);
  return false;
}

}  // namespace tintwright
