#pragma once

#include <QLineEdit>

#include "markup/core/TColor.h"

namespace tintwright {

// A swatch is a disabled line edit without text whose background is the colour it holds. It
// lies on a button and lets clicks through to it. Its accessible description says the colour.
void MakeSwatch(QLineEdit* swatch, TColor color);
void SetSwatchColor(QLineEdit* swatch, TColor color);
TColor SwatchColor(const QLineEdit* swatch);

}  // namespace tintwright
