// CRichEditCtrl: a read-only, unwrapped plain-text view that scrolls
// horizontally as the caret moves; its text is streamed in.
#pragma once

#include "platform/ui/Wnd.h"

// Fills pbBuff with up to cb bytes and stores the count in *pcb; 0 bytes
// ends the stream, a nonzero result aborts it (kept in dwError).
using EDITSTREAMCALLBACK = DWORD (*)(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb);

struct EDITSTREAM {
  DWORD_PTR dwCookie = 0;
  DWORD dwError = 0;
  EDITSTREAMCALLBACK pfnCallback = nullptr;
};

class CRichEditCtrl : public CWnd {
 public:
  // Replaces the whole text with the bytes the callback delivers (nFormat
  // SF_TEXT: plain text; UTF-8, or Latin-1 when not valid UTF-8; CR LF and
  // CR line ends are read as line ends). Returns the number of bytes read.
  // The caret goes to the start.
  long StreamIn(int nFormat, EDITSTREAM& es);
  // The text as shown, lines separated by '\n'.
  CString GetText() const;
};

// Loads the rich edit library: nothing to do here; always TRUE.
BOOL AfxInitRichEdit();
