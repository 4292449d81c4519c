#pragma once

// The few services of the old desktop platform that the window expects and Qt lacks, one
// job to a file: the application object, click handlers wired to its failure handler,
// colour swatches, TColor conversion and the window's fonts.

#include "window/Application.h"
#include "window/Colours.h"
#include "window/Fonts.h"
#include "window/OnClick.h"
#include "window/Swatch.h"
