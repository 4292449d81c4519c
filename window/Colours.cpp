/*
 * Converts Qt colours to TColor and words a TColor as its hex code, with a name added when
 * ColourName finds one.
 */
#include "window/Colours.h"

#include "markup/colour/NamedColours.h"

namespace tintwright {

TColor FromQColor(const QColor& color) {
  // Converts a colour held as HSV or the like once, before its channels are read.
  const QColor rgb = color.toRgb();
  return PreviewColor({static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
                       static_cast<std::uint8_t>(rgb.blue())});
}

QString ColourDescription(TColor color) {
  const QString hex = ToQColor(color).name(QColor::HexRgb).toUpper();
  const std::string_view name = ColourName(color);
  return name.empty() ? hex : hex + ", " + QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace tintwright
