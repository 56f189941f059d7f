// A drawing saved as a file, in the format its name's ending asks for (any
// case): ".pdf" a PDF document of vectors and text; ".png", ".jpg" or
// ".jpeg", ".bmp", ".tif" or ".tiff" a PNG, JPEG, BMP or TIFF picture at
// `scale` times the window's resolution. Both plot windows save their
// pictures through it.
#pragma once

#include <functional>

#include "platform/base/CString.h"
#include "platform/ui/WinTypes.h"

class CDC;

// The save dialog's filter of these formats, PNG first.
extern const char kPictureFilter[];
// What a window tells a user whose name has none of these endings.
extern const char kPictureFormatsMessage[];

// True when `path` ends in one of the endings above.
bool IsPictureName(const CString& path);

// Calls `draw` on a white surface over `area` (client pixels) and writes it
// to `path`. False when the name has none of the endings above or the file
// cannot be written; an existing file is then kept.
bool SaveDrawing(const CString& path, const CRect& area, int scale,
                 const std::function<void(CDC&)>& draw);
