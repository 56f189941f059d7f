// CModelDlg: the model parameters dialog (template 107), run modally from a
// plot window. A table shows, for every property of the result, the fitted
// model with its nugget, partial sill, range, practical range and WSSE, or
// "no fit"; Copy puts the table onto the clipboard as tab-separated text
// (the header and lines dalk-batch --fit prints); Close ends the dialog.
//
// Five more columns check each model by leave-one-out cross-validation
// (MeanError, RMSE, MSSE, CorObsPred, CorPredRes), when the window knows the
// points of the run that made its result; otherwise they say "not checked"
// (or "none" for a property that cannot be checked), the cell's tip and the
// line under the table saying why. Copy then carries them as dalk-batch
// --fit --cv prints them. A line under the table says what the models were
// fitted to: the run's own numbers, or the result file's, rounded to eight
// decimals. The dialog opens wide enough for every column.
#pragma once

#include <vector>

#include "analysis/fit/ResultFits.h"
#include "analysis/run/FitTable.h"
#include "platform/ui/Dialog.h"

class CListCtrl;

class CModelDlg : public CDialog {
 public:
  enum { IDD = 107 };

  // The checks of the fits: one entry per property (none where it has no
  // fit or no cross-validation, with the reason), or, with `unchecked` set,
  // the reason no property could be checked.
  struct Checks {
    std::vector<CrossValidationColumn> figures;
    std::vector<CString> reasons;
    CString unchecked;
  };

  // `fits` and `checks` must outlive the dialog. `fittedToRun`: the fits
  // were made to the numbers of this session's run, not to those of its
  // file.
  CModelDlg(const std::vector<PropertyFit>& fits, const Checks& checks, bool fittedToRun,
            CWnd* pParent = nullptr);

  // Texts of the table's headings, in column order.
  static const char* const kHeadings[12];
  // The line that says what the models were fitted to.
  static constexpr char kFittedToRun[] = "Fitted to this session's run, as computed.";
  static constexpr char kFittedToFile[] =
      "Fitted to the result file's numbers, as written (eight decimals).";

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnCopy();

  DECLARE_MESSAGE_MAP()

 private:
  void ShowEveryColumn(const CListCtrl& table);

  const std::vector<PropertyFit>& m_fits;
  const Checks& m_checks;
  bool m_bFittedToRun;
};
