#include "plot/ModelDlg.h"

#include <cmath>

#include "analysis/fit/FitSummary.h"
#include "analysis/fit/ModelString.h"
#include "analysis/run/FitTable.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ListCtrl.h"
#include "plot/ModelDlgTemplate.h"

namespace {

UINT RegisteredTemplateId() {
  static const bool registered = (RegisterDialogTemplate(ModelDlgTemplate()), true);
  (void)registered;
  return CModelDlg::IDD;
}

// Six significant digits: the table is for reading; Copy gives all nine.
CString Number(double value) {
  CString text;
  text.Format("%.6g", value);
  return text;
}

// A WSSE, which may pass the range of a double.
CString Number(Wsse value) {
  CString text;
  text.Format("%.6Lg", value);
  return text;
}

}  // namespace

const char* const CModelDlg::kHeadings[kColumns] = {
    "Property",   "Model", "Nugget", "Partial Sill", "Range (m)",    "Practical Range (m)", "WSSE",
    "Mean Error", "RMSE",  "MSSE",   "Cor Obs-Pred", "Cor Pred-Res", "Model String"};

BEGIN_MESSAGE_MAP(CModelDlg, CDialog)
ON_BN_CLICKED(IDC_COPY_TABLE, &CModelDlg::OnCopy)
END_MESSAGE_MAP()

CModelDlg::CModelDlg(const std::vector<PropertyFit>& fits, const Checks& checks, CWnd* pParent)
    : CDialog(RegisteredTemplateId(), pParent), m_fits(fits), m_checks(checks) {}

BOOL CModelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* table = static_cast<CListCtrl*>(GetDlgItem(IDC_MODEL_TABLE));
  for (int c = 0; c < kColumns; ++c) {
    table->InsertColumn(c, kHeadings[c],
                        c < 2 || c == kModelStringColumn ? LVCFMT_LEFT : LVCFMT_RIGHT);
  }
  for (size_t i = 0; i < m_fits.size(); ++i) {
    const PropertyFit& property = m_fits[i];
    const int row = table->InsertItem(static_cast<int>(i), property.name);
    if (property.fit.status != FitStatus::kOk) {
      table->SetItemText(row, 1, "no fit");
      continue;
    }
    const FitSummary m = SummariseFit(property.fit);
    const double values[4] = {m.nugget, m.partialSill, m.range, m.practicalRange};
    table->SetItemText(row, 1, m.model.c_str());
    for (int c = 0; c < 4; ++c) {
      table->SetItemText(row, 2 + c, std::isnan(values[c]) ? CString("none") : Number(values[c]));
    }
    table->SetItemText(row, 6, Number(property.fit.wsse));
    table->SetItemText(row, kModelStringColumn, ModelString(property.fit.nested).c_str());
    // The checks: the figures, or in their first column why there are none.
    if (!m_checks.unchecked.IsEmpty()) {
      table->SetItemText(row, 7, m_checks.unchecked);
    } else if (i < m_checks.figures.size() && m_checks.figures[i]) {
      const CrossValidationFigures& f = *m_checks.figures[i];
      const double figures[5] = {f.meanError, f.rmse, f.msse, f.corObsPred, f.corPredRes};
      for (int c = 0; c < 5; ++c) table->SetItemText(row, 7 + c, Number(figures[c]));
    } else if (i < m_checks.reasons.size()) {
      table->SetItemText(row, 7, "none: " + m_checks.reasons[i]);
    }
  }
  for (int c = 0; c < kColumns; ++c) table->SetColumnWidth(c, LVSCW_AUTOSIZE_USEHEADER);
  return TRUE;
}

void CModelDlg::OnCopy() {
  SetClipboardText(m_checks.unchecked.IsEmpty() ? FitTableText(m_fits, m_checks.figures)
                                                : FitTableText(m_fits));
}
