// Dialog template 115, the question which layer of a GIS file to read.
#pragma once

#include "platform/ui/DialogTemplate.h"

constexpr unsigned IDD_LAYER_DIALOG = 115;
constexpr int IDC_LAYER_QUESTION = 1100;
constexpr int IDC_LAYER_LIST = 1101;  // one entry per layer of points, in the file's order

// "Choose a Layer", 180 x 130 dialog units, centred: the question, the list
// of layers, OK (IDOK, the default button) and Cancel.
DialogTemplate LayerDlgTemplate();

// The question above the list.
inline constexpr char kLayerQuestion[] =
    "The file holds several layers of points. Which one should Dalk read?";
