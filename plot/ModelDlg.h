// CModelDlg: the model parameters dialog (template 107), run modally from a
// plot window. A table shows, for every property of the result, the fitted
// model with its nugget, partial sill, range, practical range and WSSE, or
// "no fit"; Copy puts the table onto the clipboard as tab-separated text
// (the header and lines dalk-batch --fit prints); Close ends the dialog.
#pragma once

#include <vector>

#include "analysis/fit/ResultFits.h"
#include "platform/ui/Dialog.h"

class CModelDlg : public CDialog {
 public:
  enum { IDD = 107 };

  // `fits` must outlive the dialog.
  CModelDlg(const std::vector<PropertyFit>& fits, CWnd* pParent = nullptr);

  // Texts of the table's headings, in column order.
  static const char* const kHeadings[7];

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnCopy();

  DECLARE_MESSAGE_MAP()

 private:
  const std::vector<PropertyFit>& m_fits;
};
