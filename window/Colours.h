#pragma once

// TColor, the window's 0x00BBGGRR colour value, to and from Qt's colours.

#include <QColor>

#include "markup/TColor.h"

namespace tintwright {

inline QColor ToQColor(TColor color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }
TColor FromQColor(const QColor& color);

}  // namespace tintwright
