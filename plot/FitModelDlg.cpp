/*
 * Turns a FitRequest into the texts of two fields and, on OK, parses the texts back into one.
 * DoDataExchange works on a copy of the request and stores it only after the kinds, the fixed
 * parts and the two together have passed, so a refused text leaves GetRequest as it was.
 */
#include "plot/FitModelDlg.h"

#include <string>

#include "platform/ui/DataExchange.h"
#include "plot/FitModelDlgTemplate.h"

namespace {

UINT RegisteredTemplateId() {
  // The static makes the registration run once, on the first call, which is before CDialog's
  // constructor gets the id.
  static const bool registered = (RegisterDialogTemplate(FitModelDlgTemplate()), true);
  (void)registered;
  return CFitModelDlg::IDD;
}

}  // namespace

const char* const CFitModelDlg::kChoices[11] = {"sph", "exp", "gau",  "mat",     "mat:1.5", "ste",
                                                "pow", "hol", "best", "sph+sph", "exp+sph"};

CFitModelDlg::CFitModelDlg(const FitRequest& request, CWnd* pParent)
    : CDialog(RegisteredTemplateId(), pParent),
      m_strKinds(FitKindsText(request).c_str()),
      m_strFixed(FixedPartsText(request.fixed).c_str()),
      m_request(request) {}

BOOL CFitModelDlg::OnInitDialog() {
  // The list is filled before the exchange writes the kinds into its field,
  // which filling would replace by its first entry.
  CDataExchange bind(this, FALSE);
  DDX_Control(&bind, IDC_FIT_KINDS, m_comboKinds);
  for (const char* choice : kChoices) m_comboKinds.AddString(choice);
  return CDialog::OnInitDialog();
}

void CFitModelDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_FIT_KINDS, m_comboKinds);
  DDX_Text(pDX, IDC_FIT_KINDS, m_strKinds);
  FitRequest request = m_request;
  std::string problem;
  // Parsed before the fixed parts are exchanged, while the kinds field is the last one exchanged:
  // a refusal here has to bring the focus back to it.
  if (pDX->m_bSaveAndValidate && !pDX->HasFailed() &&
      !ParseFitKinds(m_strKinds.str(), request, problem)) {
    MessageBox(("The model '" + m_strKinds.str() + "' cannot be fitted: " + problem + ".").c_str());
    pDX->Fail();
    return;
  }
  DDX_Text(pDX, IDC_FIT_FIXED, m_strFixed);
  if (!pDX->m_bSaveAndValidate || pDX->HasFailed()) return;
  if (!ParseFixedParts(m_strFixed.str(), request.fixed, problem)) {
    MessageBox(
        ("The fixed parts '" + m_strFixed.str() + "' cannot be read: " + problem + ".").c_str());
    pDX->Fail();
    return;
  }
  // Texts that parse alone can still clash: sph and range2=50 are both readable, but one structure
  // has no second range to fix.
  problem = FixedPartsProblem(request);
  if (!problem.empty()) {
    MessageBox(("The fixed parts do not go with the model: " + problem + ".").c_str());
    pDX->Fail();
    return;
  }
  m_request = request;
}
