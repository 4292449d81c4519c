/*
 * Draws the button pictures and the application icon from XPM data built into the program. Each
 * button picture goes through ButtonPicture, which pairs the normal pixmap with the one Greyed
 * derives from it. Nothing is cached: every call builds its icon anew, and as pixmaps are
 * involved, the application object must exist first.
 */
#include "window/Pictures.h"

#include <QImage>

#include "packaging/tintwright.xpm"

namespace tintwright {
namespace {

// A hand pointing left: yellow fingers, black cuff with a cyan stripe.
const char* const kHandLeftXpm[] = {
    "16 16 4 1",        ". c None",         "k c #000000",      "y c #FFFF00",      "c c #00FFFF",
    "................", "................", "................", "................", "......kkkk......",
    ".kkkkkyyyyk.kkkk", "kyyyyyyyyyykkcck", ".kkkkkyyyyykkcck", "....kyyyyyykkcck", "....kkkyyyykkcck",
    "....kyyyyyykkcck", ".....kkkyyykkcck", ".....kyyyyykkcck", "......kkkkk.kkkk", "................",
    "................",
};

// The first string gives width, height, colours and characters per pixel; three colour lines and
// 16 rows must follow it.
const char* const kCheckXpm[] = {
    "16 16 3 1",        ". c None",         "g c #008000",      "l c #00FF00",      "................",
    "................", "............gg..", "...........glg..", "..........glg...", ".........glg....",
    "..gg....glg.....", "..glg..glg......", "...glgglg.......", "....glllg.......", ".....glg........",
    "......g.........", "................", "................", "................", "................",
};

const char* const kCrossXpm[] = {
    "16 16 3 1",        ". c None",         "r c #FF0000",      "d c #800000",      "................",
    "................", "..rd........rd..", "..rrd......rrd..", "...rrd....rrd...", "....rrd..rrd....",
    ".....rrdrrd.....", "......rrrd......", "......rrrd......", ".....rrdrrd.....", "....rrd..rrd....",
    "...rrd....rrd...", "..rrd......rrd..", "..rd........rd..", "................", "................",
};

QIcon ButtonPicture(const QPixmap& normal) {
  QIcon icon(normal);
  // Without a pixmap of its own for this mode, QIcon would have the style generate the disabled
  // look.
  icon.addPixmap(Greyed(normal), QIcon::Disabled);
  return icon;
}

}  // namespace

QPixmap Greyed(const QPixmap& picture) {
  const QImage source = picture.toImage().convertToFormat(QImage::Format_ARGB32);
  QImage greyed(source.size(), QImage::Format_ARGB32);
  // A new QImage holds uninitialised pixels.
  greyed.fill(Qt::transparent);
  const auto isDark = [&](int x, int y) {
    const QRgb pixel = source.pixel(x, y);
    // Transparent pixels may read as black, hence the alpha test. By qGray, yellow (215) is light
    // and vanishes, while cyan (167) and pure green (127) turn grey.
    return qAlpha(pixel) != 0 && qGray(pixel) < 192;
  };
  for (int y = 0; y < source.height(); ++y) {
    for (int x = 0; x < source.width(); ++x) {
      // A shadow that would fall outside the picture is dropped.
      if (isDark(x, y) && x + 1 < source.width() && y + 1 < source.height())
        greyed.setPixel(x + 1, y + 1, qRgb(255, 255, 255));
    }
  }
  // Grey is drawn over the shadow, so a dark pixel down and right of another stays grey.
  for (int y = 0; y < source.height(); ++y) {
    for (int x = 0; x < source.width(); ++x) {
      if (isDark(x, y)) greyed.setPixel(x, y, qRgb(128, 128, 128));
    }
  }
  return QPixmap::fromImage(greyed);
}

QIcon HandLeftPicture() { return ButtonPicture(QPixmap(kHandLeftXpm)); }
QIcon HandRightPicture() {
  // Mirrored before greying, so the shadow still falls to the right.
  return ButtonPicture(QPixmap::fromImage(QPixmap(kHandLeftXpm).toImage().mirrored(true, false)));
}
QIcon OkPicture() { return ButtonPicture(QPixmap(kCheckXpm)); }
QIcon ClearPicture() { return ButtonPicture(QPixmap(kCrossXpm)); }
QIcon ApplicationIcon() { return QIcon(QPixmap(tintwright_xpm)); }

}  // namespace tintwright
