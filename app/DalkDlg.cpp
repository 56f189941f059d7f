#include "app/DalkDlg.h"

#include <new>

#include "analysis/kriging/CrossValidation.h"
#include "analysis/result/ResultPath.h"
#include "analysis/run/RunAnalysis.h"
#include "app/AboutDlg.h"
#include "app/AppStrings.h"
#include "app/DalkDlgTemplate.h"
#include "app/DataDlg.h"
#include "app/FileView.h"
#include "app/LayerDlg.h"
#include "app/PlotWindowPlacement.h"
#include "app/Resource.h"
#include "core/LoadErrorMessage.h"
#include "platform/base/Trace.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/ProgressDlg.h"
#include "platform/ui/Resources.h"
#include "platform/ui/RichEditCtrl.h"
#include "platform/ui/ToolTipCtrl.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WorkArea.h"
#include "plot/DirectionsDlg.h"
#include "plot/DrawDlg.h"
#include "plot/KrigingDlg.h"

namespace {

// A run on a table of at most this many rows keeps a copy of its points for
// its plot windows' cross-validation and kriging (tens of megabytes at
// most); a larger one has far more points than leave-one-out kriging with
// all of them takes, and its plot windows krige nothing (the main window's
// "Kriging Map..." reads the table's points anew).
constexpr int32_t kKeptPointsRows = 1000000;

}  // namespace

CDalkDlg::CDalkDlg(CWnd* pParent)
    : CDialog(DalkDlgTemplate(), pParent),
      m_fBandWidth(0.0f),
      m_fMaxDistance(0.0f),
      m_fInterval(0.0f),
      m_nSteps(0) {
  RegisterAppStrings();
  AfxInitRichEdit();  // the file viewer shows files in a rich edit control
  m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
}

CDalkDlg::~CDalkDlg() { AfxTrace("Deconstruct Dalkdlg\n"); }

void CDalkDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_VIEW_FILE, m_btnViewFile);
  DDX_Control(pDX, IDC_BROWSE, m_btnBrowse);
  DDX_Control(pDX, IDC_PLOT, m_btnPlot);
  DDX_Control(pDX, IDC_GO, m_btnGo);
  DDX_Control(pDX, IDC_DATA_SETTINGS, m_btnDataSettings);
  DDX_Control(pDX, IDC_EXIT, m_btnExit);
  DDX_Text(pDX, IDC_BAND_WIDTH, m_fBandWidth);
  DDV_MinMaxFloat(pDX, m_fBandWidth, kBandWidthRange.lowest, kBandWidthRange.highest);
  DDX_Text(pDX, IDC_INPUT_FILE, m_strInputFile);
  DDX_Text(pDX, IDC_MAX_DISTANCE, m_fMaxDistance);
  DDV_MinMaxFloat(pDX, m_fMaxDistance, kMaxDistanceRange.lowest, kMaxDistanceRange.highest);
  DDX_Text(pDX, IDC_SEMI_INTERVAL, m_fInterval);
  DDV_MinMaxFloat(pDX, m_fInterval, kIntervalRange.lowest, kIntervalRange.highest);
  DDX_Text(pDX, IDC_STEPS, m_nSteps);
  DDV_MinMaxInt(pDX, m_nSteps, kStepsRange.lowest, kStepsRange.highest);
}

BEGIN_MESSAGE_MAP(CDalkDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_EN_KILLFOCUS(IDC_SEMI_INTERVAL, &CDalkDlg::OnKillFocusInterval)
ON_EN_KILLFOCUS(IDC_BAND_WIDTH, &CDalkDlg::OnKillFocusBandWidth)
ON_BN_CLICKED(IDC_GO, &CDalkDlg::OnGo)
ON_BN_CLICKED(IDC_BROWSE, &CDalkDlg::OnBrowse)
ON_EN_KILLFOCUS(IDC_INPUT_FILE, &CDalkDlg::OnKillFocusInputFile)
ON_EN_KILLFOCUS(IDC_MAX_DISTANCE, &CDalkDlg::OnKillFocusMaxDistance)
ON_WM_CLOSE()
ON_BN_CLICKED(IDC_EXIT, &CDalkDlg::OnExit)
ON_BN_CLICKED(IDC_VIEW_FILE, &CDalkDlg::OnViewFile)
ON_BN_CLICKED(IDC_PLOT, &CDalkDlg::OnPlot)
ON_BN_CLICKED(IDC_DATA_SETTINGS, &CDalkDlg::OnDataSettings)
ON_EN_KILLFOCUS(IDC_STEPS, &CDalkDlg::OnKillFocusSteps)
ON_COMMAND(ID_OPEN_START_FILE, &CDalkDlg::OnOpenStartFile)
END_MESSAGE_MAP()

BOOL CDalkDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  CMenu* pSysMenu = GetSystemMenu(FALSE);
  if (pSysMenu != nullptr) {
    CString strAboutMenu;
    AfxLoadString(IDS_ABOUTBOX, strAboutMenu);
    if (!strAboutMenu.IsEmpty()) {
      pSysMenu->AppendMenu(MF_SEPARATOR);
      pSysMenu->AppendMenu(MF_STRING | MF_GRAYED, IDM_DIRECTIONS, "&Directions and Map...");
      pSysMenu->AppendMenu(MF_STRING | MF_GRAYED, IDM_KRIGING, "&Kriging Map...");
      pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
    }
  }

  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);

  m_btnBrowse.SetIcon(LoadIconImage(IDI_OPEN_FOLDER, 16, 16));
  m_btnViewFile.SetIcon(LoadIconImage(IDI_OPEN_BOOK, 16, 16));
  m_btnPlot.SetIcon(LoadIconImage(IDI_LINE_CHART, 16, 16));
  m_btnDataSettings.SetIcon(LoadIconImage(IDI_LETTER_I, 16, 16));
  // The tool buttons show only pictures: tips say what they do.
  m_toolTips.Create(this);
  m_toolTips.AddTool(&m_btnBrowse, "Open a point file");
  m_toolTips.AddTool(&m_btnPlot, "Plot the result");
  m_toolTips.AddTool(&m_btnViewFile, "Show the point file and the result");
  m_toolTips.AddTool(&m_btnDataSettings, "Data settings");

  DisableTableActions();
  // Opened from the event loop, so the window shows first and then owns
  // the data settings dialog.
  if (!m_strStartFile.IsEmpty()) PostMessage(WM_COMMAND, MAKEWPARAM(ID_OPEN_START_FILE, 0));
  return TRUE;
}

void CDalkDlg::DisableTableActions() {
  m_btnViewFile.EnableWindow(FALSE);
  m_btnPlot.EnableWindow(FALSE);
  m_btnDataSettings.EnableWindow(FALSE);
  m_btnGo.EnableWindow(FALSE);
  UpdateMapEntries();
}

void CDalkDlg::UpdateMapEntries() {
  CMenu* pSysMenu = GetSystemMenu(FALSE);
  if (pSysMenu == nullptr) return;
  const bool ready = m_btnGo.IsWindowEnabled() && !ChosenColumns(m_data).empty();
  pSysMenu->EnableMenuItem(IDM_DIRECTIONS, ready ? MF_ENABLED : MF_GRAYED);
  pSysMenu->EnableMenuItem(IDM_KRIGING, ready ? MF_ENABLED : MF_GRAYED);
}

BOOL CDalkDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    // Enter moves on like Tab (Shift+Enter like Shift+Tab), so leaving a
    // field with Enter applies its rule and never clicks a button.
    if (pMsg->wParam == VK_RETURN) pMsg->wParam = VK_TAB;
    // Escape must not close the main window.
    if (pMsg->wParam == VK_ESCAPE) return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void CDalkDlg::OnSysCommand(UINT nID, LPARAM lParam) {
  if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutDlg dlgAbout;
    dlgAbout.DoModal();
  } else if ((nID & 0xFFF0) == IDM_DIRECTIONS) {
    OnDirectionsAndMap();
  } else if ((nID & 0xFFF0) == IDM_KRIGING) {
    OnKrigingMap();
  } else {
    CDialog::OnSysCommand(nID, lParam);
  }
}

// Qt draws minimised windows itself; the icon is painted here only for a
// platform that asks the window to.
void CDalkDlg::OnPaint() {
  if (IsIconic()) {
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    const int x = (rect.Width() - cxIcon + 1) / 2;
    const int y = (rect.Height() - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
  } else {
    CDialog::OnPaint();
  }
}

HCURSOR CDalkDlg::OnQueryDragIcon() { return m_hIcon; }

LagParameters CDalkDlg::GetLagParameters() const {
  LagParameters p;
  p.interval = m_fInterval;
  p.bandWidth = m_fBandWidth;
  p.maxDistance = m_fMaxDistance;
  p.steps = m_nSteps;
  return p;
}

void CDalkDlg::SetLagParameters(const LagParameters& p) {
  m_fInterval = p.interval;
  m_fBandWidth = p.bandWidth;
  m_fMaxDistance = p.maxDistance;
  m_nSteps = p.steps;
}

void CDalkDlg::SetDefaultLagParameters() {
  SetLagParameters(DefaultLagParameters(m_data.GetHalfDiagonal()));
}

// The leave rules. A failed read has told the user and stopped at the
// refused field, which keeps the focus and its text; the rule stops there
// too, so a refused value never reaches another field and the user is never
// asked about a value the rule derived from it.
void CDalkDlg::ApplyLeaveRule(bool (*rule)(LagParameters&)) {
  if (!UpdateData(TRUE)) return;
  LagParameters p = GetLagParameters();
  if (!rule(p)) return;  // nothing changed: the fields stay as typed
  SetLagParameters(p);
  UpdateData(FALSE);
}

void CDalkDlg::OnKillFocusInterval() {
  ApplyLeaveRule([](LagParameters& p) {
    ApplyIntervalRule(p);
    return true;
  });
}

void CDalkDlg::OnKillFocusBandWidth() { UpdateData(TRUE); }

void CDalkDlg::OnKillFocusMaxDistance() { ApplyLeaveRule(&ApplyMaxDistanceRule); }

void CDalkDlg::OnKillFocusSteps() { ApplyLeaveRule(&ApplyStepsRule); }

void CDalkDlg::OnKillFocusInputFile() { UpdateData(TRUE); }

void CDalkDlg::OnBrowse() {
  CFileDialog dlgFile(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                      "DataFile(*.txt)|*.txt|"
                      "GIS point layers (*.gpkg *.shp *.geojson *.fgb *.gml *.kml)|"
                      "*.gpkg;*.shp;*.geojson;*.fgb;*.gml;*.kml|"
                      "All files (*)|*||",
                      this);
  if (dlgFile.DoModal() != IDOK) return;
  OpenPointFile(dlgFile.GetPathName());
}

void CDalkDlg::OnOpenStartFile() { OpenPointFile(m_strStartFile); }

void CDalkDlg::OpenPointFile(const CString& path) {
  // A GIS file of several layers of points: the user picks one, or keeps
  // everything as it was.
  CString layer;
  if (const std::vector<std::string> layers = CDataFile::PointLayerNames(path); layers.size() > 1) {
    CLayerDlg dlgLayer(this, layers);
    if (dlgLayer.DoModal() != IDOK) return;
    layer = dlgLayer.m_strLayer;
  }
  m_strInputFile = path;
  m_data.Reset();
  if (m_data.Load(m_strInputFile, layer) == -1) {
    MessageBox(LoadFailureMessage(m_data.GetLoadError()));
    DisableTableActions();
    m_strInputFile.Empty();
    UpdateData(FALSE);
    return;
  }

  m_strOutputFile = MakeResultPath(m_strInputFile);
  m_strRunResult.Empty();
  m_runPoints.reset();
  m_runResult.reset();
  m_btnViewFile.EnableWindow(TRUE);
  m_btnGo.EnableWindow(TRUE);
  m_btnDataSettings.EnableWindow(TRUE);

  // The data settings run before the field shows the new path.
  OnDataSettings();
}

// However the dialog ended, the parameters take their defaults for the
// table's extent and every field is written.
void CDalkDlg::OnDataSettings() {
  CDataDlg dlgData(this, &m_data);
  dlgData.DoModal();
  SetDefaultLagParameters();
  UpdateData(FALSE);
  UpdateMapEntries();
}

std::shared_ptr<const RunPoints> CDalkDlg::CheckedPoints() {
  // Only a loaded table with a chosen property gets here; the entries are
  // grey otherwise.
  if (!m_btnGo.IsWindowEnabled()) return nullptr;
  RunRequest request;
  request.table = &m_data;
  request.lags = GetLagParameters();
  request.checkOnly = true;
  request.keepPoints = true;
  const RunReport checked = RunAnalysis(request);
  if (checked.outcome != RunOutcome::kWritten) {
    MessageBox(checked.Text());
    return nullptr;
  }
  return checked.points;
}

void CDalkDlg::OnDirectionsAndMap() {
  std::shared_ptr<const RunPoints> points = CheckedPoints();
  if (points == nullptr) return;
  // The window owns itself from here on, as a plot window does.
  auto* pDlg = new CDirectionsDlg(std::move(points), GetLagParameters());
  if (!pDlg->Create(CDirectionsDlg::IDD, this)) {
    delete pDlg;
    return;
  }
  pDlg->SetPointFile(m_strInputFile);
  pDlg->ShowWindow(SW_SHOWNORMAL);
  // Cancelled, the window stays, to be computed again with Apply; refused,
  // it has nothing to show.
  if (pDlg->Compute() == CDirectionsDlg::ComputeOutcome::kRefused) pDlg->DestroyWindow();
}

void CDalkDlg::OnKrigingMap() {
  std::shared_ptr<const RunPoints> points = CheckedPoints();
  if (points == nullptr) return;
  auto* pDlg = new CKrigingDlg(std::move(points), GetLagParameters());
  if (!pDlg->Create(CKrigingDlg::IDD, this)) {
    delete pDlg;
    return;
  }
  pDlg->SetPointFile(m_strInputFile);
  pDlg->SetCoordinateSystem(m_data.GetCoordinateSystem().wkt);
  pDlg->ShowWindow(SW_SHOWNORMAL);
  // Whatever came of it, the window stays, to be kriged again with other
  // settings (a property without a fit takes a model typed in).
  pDlg->Compute();
}

// The run goes on a worker thread; a long one shows its progress dialog,
// whose event loop keeps the windows painted while the others are blocked.
void CDalkDlg::OnGo() {
  RunReport report;
  const LagParameters lags = GetLagParameters();
  {
    CWaitCursor wait;
    CProgressDlg progress(kGoingThroughPairs, this);
    m_pRun = &progress;
    // What the worker thread reads; the modal progress dialog keeps the
    // window from changing the table meanwhile.
    RunRequest request;
    request.table = &m_data;
    request.lags = lags;
    request.resultPath = m_strOutputFile;
    // The plot windows check their fits over the run's points and krige
    // them, which a small table copies cheaply.
    request.keepPoints = m_data.GetRows() <= kKeptPointsRows;
    progress.Run([&request, &report](ProgressTask& task) {
      request.control.progress = [&task](const RunProgress& done) { task.SetShare(done.share); };
      request.control.gridFallback = [&task] { task.SetText(kComparingEveryPair); };
      request.control.cancel = &task.CancelFlag();
      report = RunAnalysis(request);
    });
    m_pRun = nullptr;
  }
  if (m_bCloseAfterRun) {
    m_bCloseAfterRun = false;
    CDialog::OnClose();
    return;
  }
  MessageBox(report.Text());
  if (report.outcome == RunOutcome::kWritten) {
    KeepRun(report, lags);
    m_btnPlot.EnableWindow(TRUE);
  }
}

void CDalkDlg::KeepRun(RunReport& report, const LagParameters& lags) {
  m_strRunResult = m_strOutputFile;
  m_runPoints = report.points;
  m_runResult.reset();
  if (!report.semivariograms.empty()) {
    m_runResult = std::make_shared<const Semivariogram>(std::move(report.semivariograms.front()));
  }
  m_runLags = lags;
  m_runCrs = m_data.GetCoordinateSystem().wkt;
  m_strRunUnchecked.Empty();
  const std::shared_ptr<const RunPoints>& points = m_runPoints;
  bool tooMany = points == nullptr;
  for (size_t p = 0; points != nullptr && p < points->leftOut.values.size(); ++p) {
    tooMany = tooMany || points->count() - points->leftOut.values[p] > kMaxGlobalPoints;
  }
  if (tooMany) {
    m_strRunUnchecked.Format("more than %d points: dalk-batch --cv --cv-neighbours checks them",
                             kMaxGlobalPoints);
  }
}

void CDalkDlg::OnClose() {
  if (m_pRun != nullptr) {
    // The run stops first; OnGo then closes the window.
    m_bCloseAfterRun = true;
    m_pRun->Cancel();
    return;
  }
  CDialog::OnClose();
}

void CDalkDlg::OnExit() { CDialog::OnCancel(); }

void CDalkDlg::OnViewFile() {
  CFileView dlg(nullptr, m_strInputFile);
  dlg.DoModal();
}

void CDalkDlg::OnPlot() {
  // The window owns itself from here on: it deletes itself once destroyed,
  // at the latest together with this window.
  auto* pDlg = new CDrawDlg;
  if (!pDlg->Create(CDrawDlg::IDD, this)) {
    delete pDlg;
    return;
  }
  if (pDlg->LoadResult(m_strOutputFile) == -1) {
    pDlg->DestroyWindow();
    return;
  }
  if (m_strOutputFile == m_strRunResult) {
    if (m_runPoints != nullptr) pDlg->SetRunPoints(m_runPoints);
    if (!m_strRunUnchecked.IsEmpty()) pDlg->SetUncheckedReason(m_strRunUnchecked);
    pDlg->SetRunResult(m_runResult, m_runLags, m_runCrs);
  }
  CRect mainRect, plotRect;
  GetWindowRect(&mainRect);
  pDlg->GetWindowRect(&plotRect);
  const CRect placed = PlacePlotWindow(mainRect, plotRect, m_lastPlotWindow, GetWorkArea(this));
  pDlg->MoveWindow(&placed);
  m_lastPlotWindow = placed;
  pDlg->ShowWindow(SW_SHOWNORMAL);
}
