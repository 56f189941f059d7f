#include "plot/ModelDlg.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "analysis/run/FitTable.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WorkArea.h"
#include "plot/ModelDlgTemplate.h"

namespace {

UINT RegisteredTemplateId() {
  // The static's initializer runs once, however many dialogs are made. The constructor calls this
  // while preparing the CDialog base, so the template is registered before the base receives its
  // id.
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

const char* const CModelDlg::kHeadings[12] = {
    "Property", "Model",      "Nugget", "Partial Sill", "Range (m)",    "Practical Range (m)",
    "WSSE",     "Mean Error", "RMSE",   "MSSE",         "Cor Obs-Pred", "Cor Pred-Res"};

BEGIN_MESSAGE_MAP(CModelDlg, CDialog)
ON_BN_CLICKED(IDC_COPY_TABLE, &CModelDlg::OnCopy)
END_MESSAGE_MAP()

CModelDlg::CModelDlg(const std::vector<PropertyFit>& fits, const Checks& checks, bool fittedToRun,
                     CWnd* pParent)
    : CDialog(RegisteredTemplateId(), pParent),
      m_fits(fits),
      m_checks(checks),
      m_bFittedToRun(fittedToRun) {}

BOOL CModelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* table = static_cast<CListCtrl*>(GetDlgItem(IDC_MODEL_TABLE));
  for (int c = 0; c < 12; ++c)
    table->InsertColumn(c, kHeadings[c], c < 2 ? LVCFMT_LEFT : LVCFMT_RIGHT);
  // Why checks are missing: too long for a cell, so the cell says so in a
  // word, and its tip and the line under the table say why.
  std::vector<std::pair<CString, CString>> notes;  // reason, the properties it holds for
  for (size_t i = 0; i < m_fits.size(); ++i) {
    const PropertyFit& property = m_fits[i];
    const int row = table->InsertItem(static_cast<int>(i), property.name);
    if (property.fit.status != FitStatus::kOk) {
      table->SetItemText(row, 1, "no fit");
      continue;
    }
    const VariogramModel& m = property.fit.model;
    const double values[4] = {m.nugget, m.partialSill, m.range, PracticalRange(m)};
    table->SetItemText(row, 1, ModelName(m.kind));
    for (int c = 0; c < 4; ++c) table->SetItemText(row, 2 + c, Number(values[c]));
    table->SetItemText(row, 6, Number(property.fit.wsse));
    // The checks: the figures, or in their first column why there are none.
    if (!m_checks.unchecked.IsEmpty()) {
      table->SetItemText(row, 7, "not checked");
      table->SetItemToolTip(row, 7, "Not checked: " + m_checks.unchecked);
    } else if (i < m_checks.figures.size() && m_checks.figures[i]) {
      const CrossValidationFigures& f = *m_checks.figures[i];
      const double figures[5] = {f.meanError, f.rmse, f.msse, f.corObsPred, f.corPredRes};
      for (int c = 0; c < 5; ++c) table->SetItemText(row, 7 + c, Number(figures[c]));
    } else if (i < m_checks.reasons.size()) {
      const CString& reason = m_checks.reasons[i];
      table->SetItemText(row, 7, "none");
      table->SetItemToolTip(row, 7, "No cross-validation: " + reason);
      auto same = std::find_if(notes.begin(), notes.end(),
                               [&](const auto& note) { return note.first == reason; });
      if (same == notes.end()) {
        notes.emplace_back(reason, property.name);
      } else {
        same->second += ", " + property.name;
      }
    }
  }
  for (int c = 0; c < 12; ++c) table->SetColumnWidth(c, LVSCW_AUTOSIZE_USEHEADER);

  CString note;
  if (!m_checks.unchecked.IsEmpty()) {
    note = "Not checked: " + m_checks.unchecked;
  } else {
    for (const auto& [reason, names] : notes) {
      if (!note.IsEmpty()) note += "\n";
      note += "No cross-validation for " + names + ": " + reason;
    }
  }
  GetDlgItem(IDC_MODEL_FITTED)->SetWindowText(m_bFittedToRun ? kFittedToRun : kFittedToFile);
  GetDlgItem(IDC_MODEL_NOTE)->SetWindowText(note);
  ShowEveryColumn(*table);
  return TRUE;
}

// Widens the window, still centred where it was and within the screen's
// work area, until the table holds every column without a horizontal
// scroll bar (the room of a vertical one kept); the template's anchors
// widen the table and move the buttons.
void CModelDlg::ShowEveryColumn(const CListCtrl& table) {
  int needed = GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE);
  for (int c = 0; c < 12; ++c) needed += table.GetColumnWidth(c);
  CRect shown;
  table.GetWindowRect(&shown);
  CRect window;
  GetWindowRect(&window);
  const CRect area = GetWorkArea(this);
  const int wider = std::min(needed - shown.Width(), area.Width() - window.Width());
  if (wider <= 0) return;
  const int left =
      std::max(area.left, std::min(window.left - wider / 2, area.right - window.Width() - wider));
  const CRect widened(left, window.top, left + window.Width() + wider, window.bottom);
  MoveWindow(&widened);
}

void CModelDlg::OnCopy() {
  SetClipboardText(m_checks.unchecked.IsEmpty() ? FitTableText(m_fits, m_checks.figures)
                                                : FitTableText(m_fits));
}
