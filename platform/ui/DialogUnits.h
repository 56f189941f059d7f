// Dialog units to pixels, the way Windows does it: the horizontal base is
// the font's average character width (the width of "A".."Z""a".."z" / 52,
// rounded), the vertical base its character height; x pixels = x du * base
// / 4 and y pixels = y du * base / 8, each rounded to the nearest pixel.
#pragma once

#include "platform/ui/WinTypes.h"

class QFont;
struct DialogTemplate;

// The base units (cx horizontal, cy vertical) of `font`, in pixels.
CSize DialogBaseUnits(const QFont& font);
// The font a template asks for ("MS Sans Serif" and other missing faces
// fall back to a sans-serif face), at the screen's resolution.
QFont DialogFont(const DialogTemplate& tmpl);
// A rectangle given as position and size in dialog units (left, top, width,
// height) converted to a pixel rectangle (left, top, right, bottom).
CRect MapDialogRect(int x, int y, int cx, int cy, CSize baseUnits);
