// CAboutDlg: the about box (template 100), run modally from the main
// window's system menu; OK, Escape and the close box end it.
#pragma once

#include "platform/ui/Dialog.h"

class CAboutDlg : public CDialog {
 public:
  CAboutDlg();
  ~CAboutDlg() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

  DECLARE_MESSAGE_MAP()
};
