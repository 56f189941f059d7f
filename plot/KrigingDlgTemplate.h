// Dialog template 109, the kriging map window, and the ids of its controls.
#pragma once

#include "platform/ui/DialogTemplate.h"

constexpr int IDC_KRIG_PROPERTY = 1090;   // the chooser of the run's properties
constexpr int IDC_KRIG_MODEL = 1091;      // the model, "0.05 Nug + 0.59 Sph(897)"
constexpr int IDC_KRIG_KIND = 1092;       // ordinary, simple, universal
constexpr int IDC_KRIG_MEAN = 1093;       // the mean of simple kriging
constexpr int IDC_KRIG_NEAREST = 1094;    // the neighbourhood: the N nearest
constexpr int IDC_KRIG_RADIUS = 1095;     // its search radius, metres
constexpr int IDC_KRIG_MINIMUM = 1096;    // the fewest points within the radius
constexpr int IDC_KRIG_QUADRANT = 1097;   // the most points per quadrant
constexpr int IDC_KRIG_CELL = 1098;       // the cell size, in the data's units
constexpr int IDC_KRIG_CELL_UNIT = 1099;  // "m" or "deg"
constexpr int IDC_KRIG_KRIGE = 1100;
constexpr int IDC_KRIG_PREDICTION = 1101;  // the switch: the prediction shown,
constexpr int IDC_KRIG_VARIANCE = 1102;    // or the kriging variance
constexpr int IDC_KRIG_MAP = 1103;         // the region of the map
constexpr int IDC_KRIG_NOTES = 1104;       // what kriging did, under the map
constexpr int IDC_KRIG_SAVE_TIFF = 1105;
constexpr int IDC_KRIG_SAVE_PICTURE = 1106;

// The template: 450 x 302 dialog units, caption "Kriging Map", resizable:
// the chooser and the model on top, the kind, the neighbourhood, the cell
// size, Krige and the switch down the left, the map beside them with the
// notes under it, and Save GeoTIFF..., Save Picture... and Close.
DialogTemplate KrigingDlgTemplate();
