// CWaitCursor: shows the busy cursor for its lifetime (nestable).
#pragma once

class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;

  // Shows the busy cursor again, e.g. after a message box replaced it.
  void Restore();

 private:
  bool m_bShown = false;
};
