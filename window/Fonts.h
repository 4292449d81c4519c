#pragma once

#include <QFont>

namespace tintwright {

// "MS Sans Serif", 11 pixels, bold, or the closest sans serif the machine has.
QFont WindowFont();
// "Courier New", 16 pixels, bold, or a face with the same metrics: Liberation Mono, in the
// face with the combining marks, which AddCourierStandIn adds where the system has an older one.
QFont CourierFont();

// Makes the face CourierFont stands on the one with the combining marks. Called once, by
// TApplication, before any font is looked up.
void AddCourierStandIn();

}  // namespace tintwright
