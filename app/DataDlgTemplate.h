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

// The height of that note in dialog units: four lines, and a gap.
inline constexpr int kNotDegreesHeight = 36;
