/*
 * Kriges one property of a run at a time and keeps the result for painting and saving. Compute
 * takes the settings from the controls through UpdateData and ReadKrigingFields into a run
 * request, has RunInProgressDialog run it, and moves the finished view into m_view. Until then
 * m_view.property is -1, which keeps both saves off. m_nProperty is the property chosen and can
 * differ from the one m_view shows, for instance after a cancelled run. Compute needs the
 * controls, so the window must exist before it is called.
 */
#include "plot/KrigingDlg.h"

#include <string>
#include <utility>

#include "analysis/kriging/GridKriging.h"
#include "analysis/kriging/KrigingRasterFile.h"
#include "analysis/run/RunAnalysis.h"
#include "platform/ui/DC.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/PaintDC.h"
#include "plot/KrigingDlgTemplate.h"
#include "plot/PictureFile.h"
#include "plot/RunInProgressDialog.h"
#include "plot/SuggestedFileName.h"

namespace {

UINT RegisteredTemplateId() {
  static const bool registered = (RegisterDialogTemplate(KrigingDlgTemplate()), true);
  (void)registered;
  return CKrigingDlg::IDD;
}

constexpr char kGeoTiffFilter[] = "GeoTIFF(*.tif;*.tiff)|*.tif;*.tiff||";

// The kinds in the order of the chooser's entries.
constexpr KrigingKind kKinds[] = {KrigingKind::kOrdinary, KrigingKind::kSimple,
                                  KrigingKind::kUniversal};
// The chooser's index picks from kKinds, so both arrays must keep the same order. FieldTexts also
// relies on there being 3 kinds, and OnSelChangeKind on the one with a mean being at 1.
constexpr const char* kKindNames[] = {"Ordinary", "Simple, with the mean", "Universal, on x and y"};

// The fields that take the settings, in their order.
constexpr int kFields[] = {IDC_KRIG_MODEL,   IDC_KRIG_MEAN,     IDC_KRIG_NEAREST, IDC_KRIG_RADIUS,
                           IDC_KRIG_MINIMUM, IDC_KRIG_QUADRANT, IDC_KRIG_CELL};

// Tells Compute which field gets the focus after a refusal. kNone shares the cell field's id only
// so that every path returns one; Compute does not ask for it.
int FieldId(KrigingField field) {
  switch (field) {
    case KrigingField::kModel:
      return IDC_KRIG_MODEL;
    case KrigingField::kMean:
      return IDC_KRIG_MEAN;
    case KrigingField::kNearest:
      return IDC_KRIG_NEAREST;
    case KrigingField::kRadius:
      return IDC_KRIG_RADIUS;
    case KrigingField::kMinimum:
      return IDC_KRIG_MINIMUM;
    case KrigingField::kPerQuadrant:
      return IDC_KRIG_QUADRANT;
    case KrigingField::kCell:
    case KrigingField::kNone:
      break;
  }
  return IDC_KRIG_CELL;
}

}  // namespace

BEGIN_MESSAGE_MAP(CKrigingDlg, CDialog)
ON_WM_PAINT()
ON_WM_CLOSE()
ON_CBN_SELCHANGE(IDC_KRIG_PROPERTY, &CKrigingDlg::OnSelChangeProperty)
ON_CBN_SELCHANGE(IDC_KRIG_KIND, &CKrigingDlg::OnSelChangeKind)
ON_BN_CLICKED(IDC_KRIG_KRIGE, &CKrigingDlg::OnKrige)
ON_BN_CLICKED(IDC_KRIG_PREDICTION, &CKrigingDlg::OnShowPrediction)
ON_BN_CLICKED(IDC_KRIG_VARIANCE, &CKrigingDlg::OnShowVariance)
ON_BN_CLICKED(IDC_KRIG_SAVE_TIFF, &CKrigingDlg::OnSaveGeoTiff)
ON_BN_CLICKED(IDC_KRIG_SAVE_PICTURE, &CKrigingDlg::OnSavePicture)
END_MESSAGE_MAP()

CKrigingDlg::CKrigingDlg(std::shared_ptr<const RunPoints> points, const LagParameters& lags,
                         CWnd* pParent)
    : CDialog(RegisteredTemplateId(), pParent),
      m_points(std::move(points)),
      m_lags(lags),
      m_frame(TargetFrameOf(*m_points)),
      m_models(m_points->names.size()) {}

void CKrigingDlg::SetModels(std::vector<CString> models) {
  // Makes the list fit the properties, so that a property's index is valid in it too: with 3
  // properties and 2 models the third gets an empty text, which means the best fit, and a fourth
  // model would be dropped.
  models.resize(m_points->names.size());
  m_models = std::move(models);
}

void CKrigingDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_KRIG_PROPERTY, m_comboProperty);
  DDX_Control(pDX, IDC_KRIG_KIND, m_comboKind);
  DDX_Text(pDX, IDC_KRIG_MODEL, m_strModel);
  DDX_Text(pDX, IDC_KRIG_MEAN, m_strMean);
  DDX_Text(pDX, IDC_KRIG_NEAREST, m_strNearest);
  DDX_Text(pDX, IDC_KRIG_RADIUS, m_strRadius);
  DDX_Text(pDX, IDC_KRIG_MINIMUM, m_strMinimum);
  DDX_Text(pDX, IDC_KRIG_QUADRANT, m_strQuadrant);
  DDX_Text(pDX, IDC_KRIG_CELL, m_strCell);
  DDX_Radio(pDX, IDC_KRIG_PREDICTION, m_nShown);
}

BOOL CKrigingDlg::OnInitDialog() {
  // The texts are set before the base call, whose exchange writes them into the fields. The
  // choosers are filled after it, since that exchange is what binds m_comboProperty and
  // m_comboKind. The run must have at least one property, as m_nProperty starts at 0.
  m_strModel = m_models[static_cast<size_t>(m_nProperty)];
  m_strMean = FieldNumber(PropertyMean(*m_points, m_nProperty));
  m_strCell = FieldNumber(DefaultCellSize(m_frame.bounds));
  CDialog::OnInitDialog();
  // An index of -1 appends, so an entry's place in the list is the property's index, which
  // SetProperty relies on.
  for (const CString& name : m_points->names) m_comboProperty.InsertString(-1, name);
  m_comboProperty.SetCurSel(m_nProperty);
  for (const char* kind : kKindNames) m_comboKind.InsertString(-1, kind);
  m_comboKind.SetCurSel(0);
  // The kind starts as ordinary, which takes no mean; OnSelChangeKind opens the field for the
  // simple kind.
  GetDlgItem(IDC_KRIG_MEAN)->EnableWindow(FALSE);
  GetDlgItem(IDC_KRIG_CELL_UNIT)->SetWindowText(m_frame.lonLat ? "deg" : "m");
  EnableActions();
  return TRUE;
}

void CKrigingDlg::PostNcDestroy() {
  CDialog::PostNcDestroy();
  // Must stay last, as no member may be touched after it. It also means the object has to be made
  // with new.
  delete this;
}

CRect CKrigingDlg::ClientRectOf(int nID) const {
  CRect r;
  // GetWindowRect answers in screen coordinates, while drawing and invalidating use client ones.
  GetDlgItem(nID)->GetWindowRect(&r);
  ScreenToClient(&r);
  return r;
}

void CKrigingDlg::InvalidateAll() {
  CRect client;
  GetClientRect(&client);
  InvalidateRect(&client, TRUE);
}

void CKrigingDlg::EnableActions() {
  const BOOL shown = m_view.property >= 0;
  GetDlgItem(IDC_KRIG_SAVE_TIFF)->EnableWindow(shown);
  GetDlgItem(IDC_KRIG_SAVE_PICTURE)->EnableWindow(shown);
}

void CKrigingDlg::SetProperty(int nProperty) {
  // Also catches the -1 that a chooser without a selection gives.
  if (nProperty < 0 || nProperty >= static_cast<int>(m_points->names.size())) return;
  // Before Create there are no controls to fill; OnInitDialog later takes the model and the mean
  // from this index.
  if (GetWidget() == nullptr) {
    m_nProperty = nProperty;
    return;
  }
  // The model field belongs to the property: what it holds stays with it.
  CString typed;
  // Read from the control because m_strModel is only as recent as the last exchange. It has to be
  // stored before m_nProperty changes: going from property 0 to 2 saves the text in m_models[0]
  // and then shows m_models[2].
  GetDlgItem(IDC_KRIG_MODEL)->GetWindowText(typed);
  m_models[static_cast<size_t>(m_nProperty)] = typed;
  m_nProperty = nProperty;
  m_comboProperty.SetCurSel(nProperty);
  GetDlgItem(IDC_KRIG_MODEL)->SetWindowText(m_models[static_cast<size_t>(nProperty)]);
  GetDlgItem(IDC_KRIG_MEAN)->SetWindowText(FieldNumber(PropertyMean(*m_points, nProperty)).c_str());
}

// Reads the members, so UpdateData(TRUE) has to come first. The kind has no member and is taken
// from its chooser; no selection counts as ordinary.
KrigingFieldTexts CKrigingDlg::FieldTexts() const {
  KrigingFieldTexts texts;
  texts.model = m_strModel.str();
  const int kind = m_comboKind.GetCurSel();
  texts.kind = kind >= 0 && kind < 3 ? kKinds[kind] : KrigingKind::kOrdinary;
  texts.mean = m_strMean.str();
  texts.nearest = m_strNearest.str();
  texts.radius = m_strRadius.str();
  texts.minimum = m_strMinimum.str();
  texts.perQuadrant = m_strQuadrant.str();
  texts.cell = m_strCell.str();
  return texts;
}

CKrigingDlg::ComputeOutcome CKrigingDlg::Compute() {
  if (!UpdateData(TRUE)) return ComputeOutcome::kRefused;
  const int p = m_nProperty;
  // Stored before the fields are checked, so a refused model also stays with its property.
  m_models[static_cast<size_t>(p)] = m_strModel;
  KrigingRequest kriging;
  std::string problem;
  const KrigingField wrong = ReadKrigingFields(FieldTexts(), kriging, problem);
  if (wrong != KrigingField::kNone) {
    MessageBox(problem.c_str());
    GotoDlgCtrl(GetDlgItem(FieldId(wrong)));
    return ComputeOutcome::kRefused;
  }
  kriging.crs = m_strCrs;
  RunRequest request;
  // The run gets this property's points alone, which is why the result is looked for at the front
  // of the report's properties.
  request.points = std::make_shared<const RunPoints>(PropertyOfRunPoints(*m_points, p));
  request.lags = m_lags;
  request.kriging = kriging;
  // An empty model field leaves kriging.model unset, and the run then has to fit one itself.
  if (!kriging.model) request.fit = ModelChoice::kBest;
  KrigingView view;
  // The run writes the cells through this pointer, so view must stay in place until the run is
  // over. Being a local, it also leaves m_view and the map on screen alone when the run is
  // cancelled or refused.
  request.krigingWriter = &view.raster;
  RunReport report;
  switch (RunInProgressDialog(*this, "Kriging the map...", request, report)) {
    case WindowRunOutcome::kWritten:
      break;
    case WindowRunOutcome::kCancelled:
      return ComputeOutcome::kCancelled;
    case WindowRunOutcome::kRefused:
      return ComputeOutcome::kRefused;
  }
  const CString& name = m_points->names[static_cast<size_t>(p)];
  const std::vector<PropertyKriging>& kriged = report.kriging.properties;
  // A run can end as written and still have no map for the property, for instance when no model
  // came out of the fit; then the user is asked for one.
  if (kriged.empty() || kriged.front().model.empty() || !view.raster.complete()) {
    MessageBox(name + " has no fit to krige with: give its model, such as 0.1 Nug + 1 Sph(500).");
    GotoDlgCtrl(GetDlgItem(IDC_KRIG_MODEL));
    return ComputeOutcome::kRefused;
  }
  view.property = p;
  view.name = name;
  view.model = kriged.front().model;
  view.kind = kriging.kind;
  view.notes = KrigingNotes(report.kriging);
  PropertyPointsInDataUnits(*m_points, p, view.pointX, view.pointY);
  m_view = std::move(view);
  // An empty field kriged with the best fit: the field shows it.
  if (m_strModel.IsEmpty()) {
    // Member, stored model and control are set together so that they agree. From now on the field
    // is no longer empty, so the next Krige uses this model instead of fitting again, until the
    // field is cleared.
    m_strModel = m_view.model.c_str();
    m_models[static_cast<size_t>(p)] = m_strModel;
    GetDlgItem(IDC_KRIG_MODEL)->SetWindowText(m_strModel);
  }
  std::string notes;
  // The line break goes before each note but the first, so the text neither starts nor ends with
  // one.
  for (const std::string& note : m_view.notes) notes += (notes.empty() ? "" : "\n") + note;
  GetDlgItem(IDC_KRIG_NOTES)->SetWindowText(notes.c_str());
  EnableActions();
  InvalidateAll();
  return ComputeOutcome::kShown;
}

void CKrigingDlg::SetShowVariance(bool bVariance) {
  // Kept even without a window: the first exchange then sets the switch from it.
  m_nShown = bVariance ? 1 : 0;
  if (GetWidget() == nullptr) return;
  // The switch alone: the fields keep what is typed in them.
  CDataExchange exchange(this, FALSE);
  DDX_Radio(&exchange, IDC_KRIG_PREDICTION, m_nShown);
  InvalidateAll();
}

void CKrigingDlg::OnShowPrediction() { SetShowVariance(false); }
void CKrigingDlg::OnShowVariance() { SetShowVariance(true); }

void CKrigingDlg::OnSelChangeProperty() {
  // Has to come before Compute, which reads the chosen index and the model field that this call
  // fills. A new choice is thus kriged at once, without a click on Krige.
  SetProperty(m_comboProperty.GetCurSel());
  Compute();
}

void CKrigingDlg::OnSelChangeKind() {
  GetDlgItem(IDC_KRIG_MEAN)->EnableWindow(m_comboKind.GetCurSel() == 1);
}

void CKrigingDlg::OnKrige() { Compute(); }

BOOL CKrigingDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    // Enter sent to the window itself gets the id 0, which matches no field and no button, so it
    // is swallowed below.
    const int id = pMsg->hwnd != nullptr && pMsg->hwnd != this ? pMsg->hwnd->GetDlgCtrlID() : 0;
    for (int field : kFields) {
      if (id != field) continue;
      OnKrige();
      return TRUE;
    }
    // A focused button but Close takes Enter as a click; nothing else does.
    if (id != IDC_KRIG_KRIGE && id != IDC_KRIG_SAVE_TIFF && id != IDC_KRIG_SAVE_PICTURE) {
      // TRUE ends the message here. Passed on, Enter would reach the dialog's default handling,
      // which takes it as OK.
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void CKrigingDlg::OnPaint() {
  CPaintDC dc(this);
  DrawMap(&dc, ClientRectOf(IDC_KRIG_MAP));
}

CString CKrigingDlg::FileName(const char* ending) const {
  // Names the property on the map, not the one chosen since: with 0 shown and 2 chosen, the file
  // is named after 0. The choice counts only while there is no map.
  const int p = m_view.property >= 0 ? m_view.property : m_nProperty;
  return SuggestedFileName(m_strPointFile, m_points->names[static_cast<size_t>(p)], ending);
}

CString CKrigingDlg::GeoTiffName() const { return FileName("krige.tif"); }
CString CKrigingDlg::PictureName() const { return FileName("krige.png"); }

bool CKrigingDlg::SavePicture(const CString& strPath) {
  const CRect area = ClientRectOf(IDC_KRIG_MAP);
  // The drawing is laid out in the same area as in OnPaint and the enlarging is left to
  // SaveDrawing, so the picture keeps the window's layout.
  return SaveDrawing(strPath, area, kPictureScale, [&](CDC& dc) { DrawMap(&dc, area); });
}

void CKrigingDlg::OnSaveGeoTiff() {
  // EnableActions turns the button off without a map, but the handler checks for itself, as it
  // needs a kriged raster.
  if (m_view.property < 0) return;
  CFileDialog dialog(FALSE, "tif", GeoTiffName(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     kGeoTiffFilter, this);
  if (dialog.DoModal() != IDOK) return;
  std::string problem;
  if (!SaveKrigingGeoTiff(m_view.raster, dialog.GetPathName(), problem)) {
    MessageBox(("The GeoTIFF could not be saved.\n" + problem).c_str());
  }
}

void CKrigingDlg::OnSavePicture() {
  if (m_view.property < 0) return;
  CFileDialog dialog(FALSE, "png", PictureName(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     kPictureFilter, this);
  if (dialog.DoModal() != IDOK) return;
  // Checked before saving so that an unknown ending gets a message naming the formats, not the
  // general one for a failed write.
  if (!IsPictureName(dialog.GetPathName())) {
    MessageBox(kPictureFormatsMessage);
    return;
  }
  if (!SavePicture(dialog.GetPathName())) MessageBox("The picture could not be saved.");
}

void CKrigingDlg::OnClose() {
  OnCancel();
  CDialog::OnClose();
}
