// CFitModelDlg: the Fit Model dialog (template 120), run modally from the
// plot window's "Fit Model" submenu ("Other Model..."): what to fit in the
// words of dalk-batch --fit (typed, or picked from a list of the common
// choices) and the parts to hold fixed in those of --fix. OK reads both; a
// text that either refuses, or fixed parts that do not go with the kinds,
// keep the dialog open with a box that says why and the focus in the field.
#pragma once

#include "analysis/fit/FitRequest.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

class CFitModelDlg : public CDialog {
 public:
  enum { IDD = 120 };

  // Opens with `request`'s kinds and fixed parts.
  explicit CFitModelDlg(const FitRequest& request, CWnd* pParent = nullptr);

  // What was asked for, after OK.
  const FitRequest& GetRequest() const { return m_request; }

  // The choices the list offers, in order.
  static const char* const kChoices[11];

  CString m_strKinds;  // control IDC_FIT_KINDS
  CString m_strFixed;  // control IDC_FIT_FIXED

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

 private:
  CComboBox m_comboKinds;
  FitRequest m_request;
};
