// Dialog template 108, the directions and map window, and the ids of its
// controls.
#pragma once

#include "platform/ui/DialogTemplate.h"

constexpr int IDC_DIR_PROPERTY = 1080;  // the chooser of the chosen properties
constexpr int IDC_DIR_AZIMUTHS = 1081;  // the fan of directions, "0, 45, 90, 135"
constexpr int IDC_DIR_APPLY = 1082;
constexpr int IDC_DIR_MAP = 1083;     // the region of the semivariogram map
constexpr int IDC_DIR_SERIES = 1084;  // the region of the directional semivariograms
constexpr int IDC_DIR_ESTIMATE = 1085;  // the region of the estimate's text
constexpr int IDC_DIR_COPY = 1086;
constexpr int IDC_DIR_SAVE = 1087;

// The template: 420 x 286 dialog units, caption "Directions and Map",
// resizable: the chooser, the fan and Apply on top, the map and the
// directional semivariograms side by side, the estimate under them, and
// Copy, Save Picture... and Close.
DialogTemplate DirectionsDlgTemplate();
