// Dialog template 105, the data settings dialog.
#pragma once

#include "platform/ui/DialogTemplate.h"

// "i", 184 x 203 dialog units, centred: file title, the extremes of the two
// coordinate columns, points and columns, the property list, the coordinate
// type, the two column choices and OK (id 3, the default button). There is
// no cancel button; Escape and the close box cancel. A hidden note under the
// coordinate type (IDC_NOT_DEGREES) shows when the chosen columns cannot be
// degrees.
DialogTemplate DataDlgTemplate();

// What the dialog shows under all of that, for some tables: the layer and
// coordinate system of a table read from a GIS file (IDC_LAYER_NAME,
// IDC_CRS_NAME, with their labels), and the notes of what the load found
// (IDC_LOAD_NOTES, `noteLines` lines high). The dialog grows by them; with
// neither it is the template above.
struct DataDlgFooter {
  bool layer = false;
  int noteLines = 0;
};
DialogTemplate DataDlgTemplateWithFooter(const DataDlgFooter& footer);

// The height of the layer's two rows, and of a line of notes, in dialog
// units.
inline constexpr int kLayerRowsHeight = 36;
inline constexpr int kNoteLineHeight = 8;

// The height of that note in dialog units: four lines, and a gap.
inline constexpr int kNotDegreesHeight = 36;
