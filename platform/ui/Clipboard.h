// The clipboard, for text: what the application copies for other programs.
#pragma once

#include "platform/base/CString.h"
#include "platform/ui/WinTypes.h"

// Replaces the clipboard's content by `text` (8-bit, as CString holds it;
// line breaks "\n"). FALSE when there is no clipboard to write to.
BOOL SetClipboardText(const CString& text);
