#pragma once

// TColor, the window's 0x00BBGGRR colour value, to and from Qt's colours.

#include <QColor>
#include <QString>

#include "markup/core/TColor.h"

namespace tintwright {

inline QColor ToQColor(TColor color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }
TColor FromQColor(const QColor& color);

// The colour as a screen reader says it: "#FF0000, red", with its CSS name where it has one
// ("#123456" where it has none).
QString ColourDescription(TColor color);

}  // namespace tintwright
