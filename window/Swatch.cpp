/*
 * Keeps a colour in a line edit's own palette and reads it back from there, with no separate
 * variable.
 */
#include "window/Swatch.h"

#include <QPalette>

#include "window/Colours.h"

namespace tintwright {

void SetSwatchColor(QLineEdit* swatch, TColor color) {
  QPalette palette = swatch->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, ToQColor(color));
  }
  swatch->setPalette(palette);
  // TForm1 copies this description to the swatch's button, so it has to change together with the
  // colour.
  swatch->setAccessibleDescription(ColourDescription(color));
}

TColor SwatchColor(const QLineEdit* swatch) {
  // Any of the three groups would do, since SetSwatchColor gives them all the same colour.
  return FromQColor(swatch->palette().color(QPalette::Disabled, QPalette::Base));
}

void MakeSwatch(QLineEdit* swatch, TColor color) {
  swatch->setEnabled(false);
  swatch->setReadOnly(true);
  swatch->setFocusPolicy(Qt::NoFocus);
  swatch->setAttribute(Qt::WA_TransparentForMouseEvents);
  SetSwatchColor(swatch, color);
}

}  // namespace tintwright
