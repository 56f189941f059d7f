/*
 * Shows a map, a series per direction and an anisotropy estimate for one property at a time, over
 * a fan of azimuths that the user can edit. Compute runs the analysis for the current azimuths and
 * replaces m_view as a whole once the run has succeeded. Choosing another property only redraws
 * from that view, without a new run. The window and the saved picture go through the same three
 * drawing methods, placed by the dialog's controls.
 */
#include "plot/DirectionsDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "analysis/directions/Directions.h"
#include "analysis/fit/AnisotropicModel.h"
#include "analysis/map/MapLayout.h"
#include "analysis/run/RunAnalysis.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DC.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/PaintDC.h"
#include "plot/DirectionsDlgTemplate.h"
#include "plot/PictureFile.h"
#include "plot/RunInProgressDialog.h"
#include "plot/SuggestedFileName.h"

namespace {

UINT RegisteredTemplateId() {
  // The static's initializer registers the template on the first call only, and does so before the
  // base constructor receives the id.
  static const bool registered = (RegisterDialogTemplate(DirectionsDlgTemplate()), true);
  (void)registered;
  return CDirectionsDlg::IDD;
}

// SeriesColour has as many colours; a ninth direction would get the first one again.
constexpr int kMaxFanDirections = 8;

CString Number(const char* format, double value) {
  CString text;
  text.Format(format, value);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDirectionsDlg, CDialog)
ON_WM_PAINT()
ON_WM_CLOSE()
ON_CBN_SELCHANGE(IDC_DIR_PROPERTY, &CDirectionsDlg::OnSelChangeProperty)
ON_BN_CLICKED(IDC_DIR_APPLY, &CDirectionsDlg::OnApply)
ON_BN_CLICKED(IDC_DIR_COPY, &CDirectionsDlg::OnCopy)
ON_BN_CLICKED(IDC_DIR_SAVE, &CDirectionsDlg::OnSavePicture)
END_MESSAGE_MAP()

CDirectionsDlg::CDirectionsDlg(std::shared_ptr<const RunPoints> points, const LagParameters& lags,
                               CWnd* pParent)
    : CDialog(RegisteredTemplateId(), pParent), m_points(std::move(points)), m_lags(lags) {}

void CDirectionsDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DIR_PROPERTY, m_comboProperty);
  DDX_Text(pDX, IDC_DIR_AZIMUTHS, m_strAzimuths);
}

BOOL CDirectionsDlg::OnInitDialog() {
  // The text is put together before the base call, whose data exchange writes it to the edit field
  // and binds the combo box that is filled afterwards. Azimuths 0 and 45 give "0, 45".
  for (size_t d = 0; d < m_azimuths.size(); ++d) {
    m_strAzimuths += (d > 0 ? ", " : "") + Number("%g", m_azimuths[d]);
  }
  CDialog::OnInitDialog();
  for (const CString& name : m_points->names) m_comboProperty.InsertString(-1, name);
  m_comboProperty.SetCurSel(0);
  return TRUE;
}

// The object deletes itself, so it must be created with new, and nothing may touch it once its
// window is destroyed.
void CDirectionsDlg::PostNcDestroy() {
  CDialog::PostNcDestroy();
  delete this;
}

// Reads the control's present place on each call, so the drawings follow the layout. The id must
// belong to a control of this dialog, as the result of GetDlgItem is used unchecked.
CRect CDirectionsDlg::ClientRectOf(int nID) const {
  CRect r;
  GetDlgItem(nID)->GetWindowRect(&r);
  ScreenToClient(&r);
  return r;
}

// Returns an empty text on success and otherwise the message for the user. `azimuths` is written
// only on success, sorted and reduced, so a caller's list survives wrong input.
CString CDirectionsDlg::ParseAzimuths(const CString& text, std::vector<double>& azimuths) {
  std::vector<double> parsed;
  std::vector<std::string> typed;  // each azimuth as the user wrote it
  std::string word;
  // The added space ends the last word, so the loop handles it like the others.
  const std::string all = text.str() + " ";
  for (char ch : all) {
    if (ch != ',' && ch != ' ' && ch != '\t') {
      word += ch;
      continue;
    }
    // Separators in a row end no word: "0, 45" has both a comma and a space but gives two
    // azimuths.
    if (word.empty()) continue;
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    CString wrong;
    // A rest after the number, as in "45deg", leaves `end` before the terminator; isfinite turns
    // down "inf" and "nan", which strtod accepts.
    if (*end != '\0' || !std::isfinite(value)) {
      wrong.Format("%s is not a number: give each azimuth in degrees, such as 0, 45, 90, 135.",
                   word.c_str());
      return wrong;
    }
    // Compared after reduction, so "10, 190" is refused: both words stand for the same line
    // through the plane.
    const double azimuth = ReducedAzimuth(value);
    const auto same = std::find(parsed.begin(), parsed.end(), azimuth);
    if (same != parsed.end()) {
      // `typed` runs parallel to `parsed`, so the index found in one gives the user's spelling
      // from the other. This holds only until `parsed` is sorted below.
      wrong.Format(
          "%s is the same direction as %s: azimuths count modulo 180, so give each direction "
          "once.",
          word.c_str(), typed[static_cast<size_t>(same - parsed.begin())].c_str());
      return wrong;
    }
    parsed.push_back(azimuth);
    typed.push_back(word);
    word.clear();
  }
  if (parsed.empty()) return "Give at least one azimuth in degrees, such as 0, 45, 90, 135.";
  if (parsed.size() > static_cast<size_t>(kMaxFanDirections)) {
    return "The fan takes at most eight directions.";
  }
  std::sort(parsed.begin(), parsed.end());
  azimuths = parsed;
  return "";
}

// Takes its directions from m_azimuths, which the caller sets first. A cancelled or refused run
// returns before m_view is touched, so the earlier results stay on show.
CDirectionsDlg::ComputeOutcome CDirectionsDlg::Compute() {
  RunRequest request;
  request.points = m_points;
  request.lags = m_lags;
  request.directions = RunDirections();
  request.directions->azimuths = m_azimuths;
  request.fit = ModelChoice::kBest;
  request.anisotropy = true;
  request.map = true;
  RunReport report;
  switch (RunInProgressDialog(*this, "Going through the pairs of points...", request, report)) {
    case WindowRunOutcome::kWritten:
      break;
    case WindowRunOutcome::kCancelled:
      return ComputeOutcome::kCancelled;
    case WindowRunOutcome::kRefused:
      return ComputeOutcome::kRefused;
  }
  DirectionsView view;
  view.azimuths = m_azimuths;
  view.directional = std::move(report.semivariograms);
  view.anisotropy.map = std::move(report.map);
  view.anisotropy.fits = std::move(report.fits);
  view.anisotropy.estimates = std::move(report.anisotropy);
  // Read before the view is moved from, and needs at least one directional semivariogram in the
  // report.
  m_rule = view.directional.front().rule();
  m_view = std::move(view);
  InvalidateAll();
  return ComputeOutcome::kShown;
}

void CDirectionsDlg::SetProperty(int nProperty) {
  // Also drops the -1 that a combo box gives when nothing is selected.
  if (nProperty < 0 || nProperty >= static_cast<int>(m_points->names.size())) return;
  m_nProperty = nProperty;
  m_comboProperty.SetCurSel(nProperty);
  InvalidateAll();
}

void CDirectionsDlg::OnSelChangeProperty() { SetProperty(m_comboProperty.GetCurSel()); }

void CDirectionsDlg::OnApply() {
  CString text;
  GetDlgItem(IDC_DIR_AZIMUTHS)->GetWindowText(text);
  std::vector<double> azimuths;
  const CString wrong = ParseAzimuths(text, azimuths);
  if (!wrong.IsEmpty()) {
    MessageBox(wrong);
    return;
  }
  // Compute reads the member, so the new azimuths go in before the run and the previous ones
  // return unless it succeeded. Otherwise m_azimuths would no longer match the view being drawn.
  const std::vector<double> previous = m_azimuths;
  m_azimuths = azimuths;
  if (Compute() != ComputeOutcome::kShown) m_azimuths = previous;
}

BOOL CDirectionsDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    // 0 stands for no focus or for the window itself; it matches none of the ids below, so Enter
    // is swallowed then.
    const int id = pMsg->hwnd != nullptr && pMsg->hwnd != this ? pMsg->hwnd->GetDlgCtrlID() : 0;
    if (id == IDC_DIR_AZIMUTHS) {
      OnApply();
      return TRUE;
    }
    // A focused button but Close takes Enter as a click; nothing else does.
    if (id != IDC_DIR_APPLY && id != IDC_DIR_COPY && id != IDC_DIR_SAVE) return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

CString CDirectionsDlg::EstimateText() const {
  const std::vector<PropertyAnisotropy>& estimates = m_view.anisotropy.estimates;
  // Holds before the first run too, when there are no estimates yet and the text stays empty.
  if (m_nProperty >= static_cast<int>(estimates.size())) return "";
  const PropertyAnisotropy& property = estimates[static_cast<size_t>(m_nProperty)];
  const AnisotropyEstimate& estimate = property.estimate;
  CString text = property.name;
  if (!HasEstimate(estimate)) {
    text += ": ";
    text += AnisotropyStatusText(estimate.status);
    return text;
  }
  const AnisotropicModel& m = estimate.model;
  // The spread: each standard error, where the likelihood gives one.
  auto spread = [](double error, const char* format) {
    // An error that is not finite gives an empty text, so the sentence reads "azimuth 45 degrees"
    // instead of "azimuth 45 +- 3 degrees".
    CString text;
    if (std::isfinite(error)) text.Format(format, error);
    return text;
  };
  CString figures;
  // The pointers from GetString belong to temporaries that live until the end of this statement,
  // long enough for Format to read them.
  figures.Format(
      ", %s model: major azimuth %.4g%s degrees, ratio %.3g%s (major range %.4g m, minor range "
      "%.4g m), nugget %.4g, partial sill %.4g.",
      estimate.modelName.c_str(), m.azimuth, spread(estimate.azimuthError, " +- %.2g").GetString(),
      m.ratio, spread(estimate.ratioError, " +- %.2g").GetString(), MajorRange(m), MinorRange(m),
      m.model.nugget, m.model.partialSill);
  text += figures;
  // A usable estimate can still carry a status other than kOk; its explanation then follows the
  // figures.
  if (estimate.status != AnisotropyStatus::kOk) {
    text += " ";
    text += AnisotropyStatusText(estimate.status);
  }
  return text;
}

// Covers the estimates of the whole view, not just the property on show.
CString CDirectionsDlg::CopyText() const {
  return AnisotropyTableText(m_view.anisotropy.estimates);
}

void CDirectionsDlg::InvalidateAll() {
  CRect client;
  GetClientRect(&client);
  InvalidateRect(&client, TRUE);
}

void CDirectionsDlg::OnCopy() { SetClipboardText(CopyText()); }

COLORREF CDirectionsDlg::SeriesColour(int d) {
  // Told apart also by readers with a colour vision deficiency.
  static constexpr COLORREF kColours[] = {RGB(0, 114, 178),   RGB(213, 94, 0),  RGB(0, 158, 115),
                                          RGB(204, 121, 167), RGB(230, 159, 0), RGB(86, 180, 233),
                                          RGB(120, 120, 120), RGB(0, 0, 0)};
  return kColours[d % 8];
}

void CDirectionsDlg::OnPaint() {
  CPaintDC dc(this);
  DrawMap(&dc, ClientRectOf(IDC_DIR_MAP));
  DrawSeries(&dc, ClientRectOf(IDC_DIR_SERIES));
  DrawEstimate(&dc, ClientRectOf(IDC_DIR_ESTIMATE));
}

bool CDirectionsDlg::SavePicture(const CString& strPath) {
  const CRect mapArea = ClientRectOf(IDC_DIR_MAP);
  const CRect seriesArea = ClientRectOf(IDC_DIR_SERIES);
  const CRect estimateArea = ClientRectOf(IDC_DIR_ESTIMATE);
  // Relies on the layout: the estimate must be the lowest of the three and start no further left
  // or higher than the others, since only its right and bottom edges count here.
  const CRect area(std::min(mapArea.left, seriesArea.left), std::min(mapArea.top, seriesArea.top),
                   std::max({mapArea.right, seriesArea.right, estimateArea.right}),
                   estimateArea.bottom);
  // Draws at the same client coordinates as OnPaint; `area` tells SaveDrawing which part of them
  // the picture covers.
  const auto draw = [&](CDC& dc) {
    DrawMap(&dc, mapArea);
    DrawSeries(&dc, seriesArea);
    DrawEstimate(&dc, estimateArea);
  };
  return SaveDrawing(strPath, area, kPictureScale, draw);
}

CString CDirectionsDlg::PictureName() const {
  // Without a property at this index, the name is suggested with an empty property part.
  const CString property = m_nProperty < static_cast<int>(m_points->names.size())
                               ? m_points->names[static_cast<size_t>(m_nProperty)]
                               : CString();
  return SuggestedFileName(m_strPointFile, property, "directions.png");
}

void CDirectionsDlg::OnSavePicture() {
  CFileDialog dialog(FALSE, "png", PictureName(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     kPictureFilter, this);
  if (dialog.DoModal() != IDOK) return;
  // Checked before saving, so that an unsupported file type gets its own message and not the
  // general one about a failed save.
  if (!IsPictureName(dialog.GetPathName())) {
    MessageBox(kPictureFormatsMessage);
    return;
  }
  if (!SavePicture(dialog.GetPathName())) MessageBox("The picture could not be saved.");
}

void CDirectionsDlg::OnClose() {
  OnCancel();
  CDialog::OnClose();
}
