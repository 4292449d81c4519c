#include "window/Colours.h"

namespace tintwright {

TColor FromQColor(const QColor& color) {
  const QColor rgb = color.toRgb();
  return PreviewColor({static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
                       static_cast<std::uint8_t>(rgb.blue())});
}

QString ColourDescription(TColor color) {
  const QColor colour = ToQColor(color);
  const QString hex = colour.name(QColor::HexRgb).toUpper();
  // Qt knows the CSS names, in alphabetical order: of two names for one colour (aqua and
  // cyan), the first is said.
  for (const QString& name : QColor::colorNames()) {
    if (QColor(name).rgba() == colour.rgba()) return hex + ", " + name;
  }
  return hex;
}

}  // namespace tintwright
