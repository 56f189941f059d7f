// A drawing saved as a file: a PDF document of vectors and text when the path
// ends in ".pdf" (any case), else a PNG picture at `scale` times the window's
// resolution. Both plot windows save their pictures through it.
#pragma once

#include <functional>

#include "platform/base/CString.h"
#include "platform/ui/WinTypes.h"

class CDC;

// Calls `draw` on a white surface over `area` (client pixels) and writes it
// to `path`. False when the file cannot be written; an existing file is then
// kept.
bool SaveDrawing(const CString& path, const CRect& area, int scale,
                 const std::function<void(CDC&)>& draw);
