#include "window/Colours.h"

namespace tintwright {

TColor FromQColor(const QColor& color) {
  const QColor rgb = color.toRgb();
  return PreviewColor({static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
                       static_cast<std::uint8_t>(rgb.blue())});
}

}  // namespace tintwright
