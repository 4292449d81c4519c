#pragma once

#include <QIcon>
#include <QPixmap>

namespace tintwright {

// The window's own 16-colour pictures. Each button picture comes with its greyed form for
// the disabled button.
QIcon HandLeftPicture();
QIcon HandRightPicture();
QIcon OkPicture();
QIcon ClearPicture();
QIcon ApplicationIcon();

// The greyed form of a picture as disabled buttons show it: its dark pixels in grey over a
// white shadow one pixel down and right, its light pixels gone.
QPixmap Greyed(const QPixmap& picture);

}  // namespace tintwright
