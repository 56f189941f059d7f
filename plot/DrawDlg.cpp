/*
 * Runs the plot window of one semivariogram result, from loading the file to painting, model
 * fitting, kriging and saving a picture. LoadResult fills the table, the series list and the value
 * range, and must succeed before anything is drawn or a run's result is attached, because both
 * read that table. Painting, text measuring and picture saving share the same drawing methods, so
 * what is measured is what is shown. The list's selection decides which series, curves and legend
 * lines appear. SetModel refills the fits, which the curves, the legend and the parameter dialog
 * then read by property index. Kriging also needs the points and the result of the run itself,
 * handed over separately.
 */
#include "plot/DrawDlg.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>

#include "analysis/fit/ModelString.h"
#include "analysis/fit/NestedModel.h"
#include "analysis/fit/VariogramModel.h"
#include "analysis/result/ResultFile.h"
#include "analysis/run/RunAnalysis.h"
#include "platform/base/Trace.h"
#include "platform/ui/DC.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/GdiObjects.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/TextBoundsDC.h"
#include "platform/ui/WaitCursor.h"
#include "plot/DrawDlgTemplate.h"
#include "plot/KrigingDlg.h"
#include "plot/ModelCurve.h"
#include "plot/ModelDlg.h"
#include "plot/PictureFile.h"
#include "plot/PlotData.h"
#include "plot/PlotScale.h"

namespace {

// Registers template 106 the first time a plot window is constructed.
UINT RegisteredTemplateId() {
  // The comma operator runs the registration and yields true, so the one-time initialisation of
  // the static does the work. The constructor calls this in its initialiser list, which puts the
  // template in place before the base class receives its id.
  static const bool registered = (RegisterDialogTemplate(DrawDlgTemplate()), true);
  (void)registered;
  return CDrawDlg::IDD;
}

// The fonts of the labels share every parameter but height and escapement.
void CreateLabelFont(CFont& font, int height, int escapement) {
  // The height is in logical units of the mapping in force when the text is put out: 2 on a box 50
  // high is a twenty-fifth of the region's height. Escapement counts tenths of a degree, so 2700
  // turns a text by 270 degrees and 350 by 35.
  font.CreateFont(height, 0, escapement, 0, FW_THIN, FALSE, FALSE, FALSE, ANSI_CHARSET,
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                  DEFAULT_PITCH | FF_SWISS, "Arial");
}

// The hatch of the density bars.
constexpr COLORREF kBarColour = RGB(0, 10, 0);

// The regions the labels are put out on (SetTextMapping).
constexpr int kTextRegions[] = {IDC_PLOT_AREA, IDC_VALUE_SCALE, IDC_BOTTOM_TITLE, IDC_TOP_TITLE,
                                IDC_LEFT_TITLE};

// The title that runs down the left title strip.
constexpr char kSideTitle[] = "Properties";

// The smallest rectangle around both. An empty rectangle is not skipped; its corners count like
// any others.
CRect Union(const CRect& a, const CRect& b) {
  return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
               std::max(a.bottom, b.bottom));
}

// The reference line and the model curves are drawn on a logical box this
// many times finer than the marks' 100 x 50, so that they keep their place
// and shape to the pixel.
constexpr int kCurveUnits = 100;

// One line of the model submenu. The id is both the menu command and the value kept in m_nModel,
// which is how the current choice gets its check mark.
struct ModelEntry {
  UINT id;
  const char* text;
};
constexpr ModelEntry kModelEntries[] = {{ID_MODEL_NONE, "None"},
                                        {ID_MODEL_SPHERICAL, "Spherical"},
                                        {ID_MODEL_EXPONENTIAL, "Exponential"},
                                        {ID_MODEL_GAUSSIAN, "Gaussian"},
                                        {ID_MODEL_BEST, "Best Fit"}};

// Every id not named here becomes the best fit, ID_MODEL_NONE included, so callers must rule out
// "None" first. SetModel tests for it, and OnModelParameters leaves when there are no fits.
ModelChoice ChoiceOf(UINT nModel) {
  switch (nModel) {
    case ID_MODEL_SPHERICAL:
      return ModelChoice::kSpherical;
    case ID_MODEL_EXPONENTIAL:
      return ModelChoice::kExponential;
    case ID_MODEL_GAUSSIAN:
      return ModelChoice::kGaussian;
    default:
      return ModelChoice::kBest;
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CDrawDlg, CDialog)
ON_WM_PAINT()
ON_WM_CLOSE()
ON_LBN_SELCHANGE(IDC_LIST_ITEMS, &CDrawDlg::OnSelChangeItems)
ON_WM_CTLCOLOR()
ON_WM_CONTEXTMENU()
ON_COMMAND(ID_SAVE_PICTURE, &CDrawDlg::OnSavePicture)
ON_COMMAND(ID_MODEL_NONE, &CDrawDlg::OnModelNone)
ON_COMMAND(ID_MODEL_SPHERICAL, &CDrawDlg::OnModelSpherical)
ON_COMMAND(ID_MODEL_EXPONENTIAL, &CDrawDlg::OnModelExponential)
ON_COMMAND(ID_MODEL_GAUSSIAN, &CDrawDlg::OnModelGaussian)
ON_COMMAND(ID_MODEL_BEST, &CDrawDlg::OnModelBest)
ON_COMMAND(ID_MODEL_PARAMETERS, &CDrawDlg::OnModelParameters)
ON_COMMAND(ID_KRIGING_MAP, &CDrawDlg::OnKrigingMap)
END_MESSAGE_MAP()

CDrawDlg::CDrawDlg(CWnd* pParent) : CDialog(RegisteredTemplateId(), pParent) {}

// The window's table goes with the trace line that a point table's end has
// always written, so that debug output reads as it did when the window kept
// its result in one.
CDrawDlg::~CDrawDlg() { AfxTrace("CDATAFILE DECONSTRUCT\n"); }

// Runs in both directions. The list control is attached here too, so m_listItems can be used only
// after the first exchange, which the base class's OnInitDialog performs.
void CDrawDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LIST_ITEMS, m_listItems);
  DDX_Text(pDX, IDC_INTERVAL, m_strInterval);
  DDX_Text(pDX, IDC_MAX, m_strMax);
  DDX_Text(pDX, IDC_EDIT1, m_nEdit1);
  DDX_Text(pDX, IDC_EDIT2, m_nEdit2);
  DDX_Text(pDX, IDC_EDIT3, m_nEdit3);
}

BOOL CDrawDlg::OnInitDialog() { return CDialog::OnInitDialog(); }

// The object frees itself with its window, so it must have been made with new, and no member may
// be touched after the delete.
void CDrawDlg::PostNcDestroy() {
  CDialog::PostNcDestroy();
  delete this;
}

// Needs the created window, with its list still empty, because entries are inserted and never
// cleared. Returns 1, or -1 after a message when the file can't be loaded; the path, list and
// value range are then left as they were.
int CDrawDlg::LoadResult(CString strPath) {
  if (!m_data.Load(strPath)) {
    MessageBox("File Format Incorrect.");
    return -1;
  }
  m_strResultPath = strPath;
  const PlotData data = DerivePlotData(m_data);
  m_strInterval = data.strInterval;
  m_strMax = data.strMax;
  // Entry 0 stands for the density bars and entry e for property e - 1. The drawing, the legend,
  // the fits and the choice of the kriging property all rely on this numbering.
  for (size_t i = 0; i < data.series.size(); ++i) {
    const int entry = static_cast<int>(i);
    m_listItems.InsertString(entry, data.series[i]);
    // The list is the legend: the bars' hatch, then each property's colour.
    CBrush swatch;
    if (entry == 0) {
      swatch.CreateHatchBrush(HS_BDIAGONAL, kBarColour);
    } else {
      swatch.CreateSolidBrush(MarkColour(SeriesColumn(m_data, entry)));
    }
    m_listItems.SetItemBrush(entry, swatch);
  }
  m_listItems.SetSel(0, TRUE);
  m_dYMin = data.dYMin;
  m_dYMax = data.dYMax;
  UpdateData(FALSE);
  // The value range must be set by now, since measuring the labels draws them. The regions are
  // recorded only afterwards, because this step may move the side title and enlarge the window;
  // the recorded sizes are the ones at which a text box is exactly 100 x 50.
  MakeRoomForTexts();
  for (int id : kTextRegions) m_openedRects[id] = ClientRectOf(id);
  return 1;
}

// Window rectangles come in screen coordinates and drawing needs client ones. nID must name a
// control that the window has.
CRect CDrawDlg::ClientRectOf(int nID) const {
  CRect r;
  GetDlgItem(nID)->GetWindowRect(&r);
  ScreenToClient(&r);
  return r;
}

// Runs the label drawing on a context that collects text bounds. The divisions must be the 9 and 5
// used for painting and saving, or the measured labels would not be the drawn ones.
std::vector<CTextBoundsDC::Text> CDrawDlg::DrawnTexts() {
  CTextBoundsDC dc;
  DrawLabels(&dc, 9, 5);
  return dc.GetTexts();
}

// The texts are placed on the regions at the sizes the fonts here give
// them, which may be larger than the layout was made for: the side title
// may run into the series list, and the last distance label past the
// window's right edge. The side title's strip moves off the list, keeping
// the gap the template leaves between them, and the window grows until
// every text is inside it; the template's other geometry stays, and the
// drawing grows with the window from there (the template's anchors).
void CDrawDlg::MakeRoomForTexts() {
  const CRect list = ClientRectOf(IDC_LIST_ITEMS);
  CRect strip = ClientRectOf(IDC_LEFT_TITLE);
  // At least one pixel, even if the template lets the strip touch or overlap the list.
  const int gap = std::max(1, strip.left - list.right);
  for (const CTextBoundsDC::Text& text : DrawnTexts()) {
    if (text.text != kSideTitle || text.bounds.left >= list.right + gap) continue;
    // With the list ending at 120 and a gap of 6, a title starting at 118 moves the strip by 120 +
    // 6 - 118 = 8 pixels, so that the title starts at 126.
    const int shift = list.right + gap - text.bounds.left;
    strip.left += shift;
    strip.right += shift;
    GetDlgItem(IDC_LEFT_TITLE)->MoveWindow(&strip);
  }

  // Measured afresh, because moving the strip has moved the side title's bounds with it.
  std::vector<CTextBoundsDC::Text> texts = DrawnTexts();
  if (texts.empty()) return;
  CRect needed = texts.front().bounds;
  for (const CTextBoundsDC::Text& text : texts) needed = Union(needed, text.bounds);
  CRect client;
  GetClientRect(&client);
  const int wider = std::max(0, needed.right + gap - client.right);
  const int taller = std::max(0, needed.bottom + gap - client.bottom);
  if (wider == 0 && taller == 0) return;
  CRect window;
  // The halves are taken so that an odd growth is not lost: 5 more pixels move the left edge out
  // by 5 / 2 = 2 and the right edge by 5 - 2 = 3.
  GetWindowRect(&window);
  // Still centred where it was.
  window = CRect(window.left - wider / 2, window.top - taller / 2, window.right + wider - wider / 2,
                 window.bottom + taller - taller / 2);
  MoveWindowAsLaidOut(&window);
}

// Stretches a box of nWidth x nHeight units over a control's region, with the origin at its bottom
// left and y upwards, hence the negative window extent. On a region of 400 x 200 pixels and a box
// of 100 x 50, the point (50, 25) lies 200 pixels right of and 100 above that corner. The drawing
// methods read the box back through GetWindowExt and negate its height.
void CDrawDlg::SetMapping(int nID, CDC* pDC, int nWidth, int nHeight) {
  CWnd* control = GetDlgItem(nID);
  if (control == nullptr) return;
  CRect r;
  control->GetWindowRect(&r);
  ScreenToClient(&r);
  pDC->SetMapMode(MM_ANISOTROPIC);
  pDC->SetViewportExt(r.right - r.left, r.bottom - r.top);
  pDC->SetViewportOrg(r.left, r.bottom);
  pDC->SetWindowExt(nWidth, -nHeight);
  pDC->SetWindowOrg(0, 0);
}

// Enlarges the box in step with its region, so that a unit, and with it the text, keeps its size
// in pixels. A region opened 400 pixels wide and now 600 gets 100 * 600 / 400 = 150 units, still 4
// pixels each. Before LoadResult has recorded the regions, the box is used as given.
void CDrawDlg::SetTextMapping(int nID, CDC* pDC, int nWidth, int nHeight) {
  const auto opened = m_openedRects.find(nID);
  if (opened != m_openedRects.end()) {
    const CRect now = ClientRectOf(nID);
    const CRect& was = opened->second;
    if (now.Width() != was.Width() && was.Width() > 0) {
      nWidth =
          static_cast<int>(std::lround(static_cast<double>(nWidth) * now.Width() / was.Width()));
    }
    if (now.Height() != was.Height() && was.Height() > 0) {
      nHeight =
          static_cast<int>(std::lround(static_cast<double>(nHeight) * now.Height() / was.Height()));
    }
  }
  // A region shrunk to almost nothing could round to 0 units, and an extent of 0 is no valid
  // mapping.
  SetMapping(nID, pDC, std::max(1, nWidth), std::max(1, nHeight));
}

void CDrawDlg::DrawGraph(CDC* pDC, int nXDiv, int nYDiv) {
  SetMapping(IDC_PLOT_AREA, pDC, 100, 50);
  const int W = pDC->GetWindowExt().cx;
  const int H = -pDC->GetWindowExt().cy;

  // Fills the plot as well as framing it, so it has to come before everything drawn inside.
  pDC->Rectangle(0, 0, W, H);

  // Width 0 gives a line one pixel wide under any mapping; a width of 1 would be a whole logical
  // unit, a hundredth of the plot's width here.
  CPen gridPen(PS_DOT, 0, RGB(255, 0, 0));
  CPen* pOldPen = pDC->SelectObject(&gridPen);
  // The loops leave out both ends because the frame already draws them: 5 divisions of a height of
  // 50 put lines at 10, 20, 30 and 40.
  for (int r = 1; r < nYDiv; ++r) {
    const int y = ToLogical(H * (static_cast<double>(r) / nYDiv));
    pDC->MoveTo(0, y);
    pDC->LineTo(W, y);
  }
  for (int r = 1; r < nXDiv; ++r) {
    const int x = ToLogical(W * (static_cast<double>(r) / nXDiv));
    pDC->MoveTo(x, 0);
    pDC->LineTo(x, H);
  }

  // The reference line at relative value 1, on the curves' finer box: on
  // the box of 100 x 50 its height would be cut to a whole unit, up to a
  // fiftieth of the plot below where the value scale puts 1.
  CPen referencePen(PS_DASH, 0, RGB(200, 200, 200));
  pDC->SelectObject(&referencePen);
  SetMapping(IDC_PLOT_AREA, pDC, W * kCurveUnits, H * kCurveUnits);
  const CPlotScale fine(m_data, m_dYMin, m_dYMax, W * kCurveUnits, H * kCurveUnits);
  const int y1 = ToLogical(fine.ReferenceY());
  pDC->MoveTo(0, y1);
  pDC->LineTo(W * kCurveUnits, y1);
  // Back to the coarse box, since the bars and marks below are sized in its units.
  SetMapping(IDC_PLOT_AREA, pDC, W, H);

  const CPlotScale scale(m_data, m_dYMin, m_dYMax, W, H);

  CBrush barBrush(HS_BDIAGONAL, kBarColour);
  const int h = SeriesCount(m_data);
  const int entries = m_listItems.GetCount();
  for (int s = h + 1; s < m_data.layout().layoutColumns(); ++s) {
    // A column without a list entry (the last of an even column count) is
    // never drawn.
    const int entry = s - h - 1;
    // GetSel gives 0 for an unselected entry and a negative value for an error, so only a positive
    // answer draws.
    if (entry >= entries || m_listItems.GetSel(entry) <= 0) continue;
    for (int i = 0; i < m_data.rows(); ++i) {
      const double x = scale.RowX(i);
      if (s == h + 1) {
        const CPlotScale::Bar bar = scale.DensityBar(i, s);
        const CRect rect(ToLogical(bar.left), 0, ToLogical(bar.right), ToLogical(bar.top));
        pDC->FillRect(&rect, &barBrush);
      } else {
        const double y = scale.ValueY(m_data.Value(i, s));
        // A mark spans about 2 units by 1, a fiftieth of the plot both across and up, centred on
        // its value.
        const CRect rect(ToLogical(x - 1.0), ToLogical(y - 0.5), ToLogical(x + 1.0),
                         ToLogical(y + 0.5));
        CBrush markBrush(MarkColour(s));
        pDC->FillRect(&rect, &markBrush);
      }
    }
  }
  // Drawn last so that the curves lie over the bars and marks. It may leave the finer box in
  // force, so whatever draws next has to set its own mapping, as DrawLabels does.
  DrawModelCurves(pDC);
  // The pens above are destroyed on return and must not still be selected then.
  pDC->SelectObject(pOldPen);
}

void CDrawDlg::DrawModelCurves(CDC* pDC) {
  if (m_fits.empty()) return;
  const int W = 100 * kCurveUnits;
  const int H = 50 * kCurveUnits;
  bool mapped = false;
  const CPlotScale scale(m_data, m_dYMin, m_dYMax, W, H);
  // Bounded by both the list and the fits, since entry e reads m_fits[e - 1].
  const int entries = std::min(m_listItems.GetCount(), static_cast<int>(m_fits.size()) + 1);
  for (int entry = 1; entry < entries; ++entry) {
    const PropertyFit& property = m_fits[entry - 1];
    if (m_listItems.GetSel(entry) <= 0 || property.fit.status != FitStatus::kOk) continue;
    const auto runs = ModelCurve(property.fit.model, property.variance, m_data, scale, W, H);
    if (runs.empty()) continue;
    if (!mapped) SetMapping(IDC_PLOT_AREA, pDC, W, H);
    mapped = true;
    CPen pen(PS_SOLID, 0, MarkColour(SeriesColumn(m_data, entry)));
    CPen* pOldPen = pDC->SelectObject(&pen);
    // Each run is a line of its own: starting it with MoveTo leaves a gap after the previous one
    // instead of joining them.
    for (const std::vector<CurvePoint>& run : runs) {
      pDC->MoveTo(ToLogical(run[0].x), ToLogical(run[0].y));
      for (size_t i = 1; i < run.size(); ++i) pDC->LineTo(ToLogical(run[i].x), ToLogical(run[i].y));
    }
    pDC->SelectObject(pOldPen);
  }
}

void CDrawDlg::DrawLabels(CDC* pDC, int nXDiv, int nYDiv) {
  pDC->SetBkMode(TRANSPARENT);
  CFont valueFont, titleFont, sideTitleFont, distanceFont;
  CreateLabelFont(valueFont, 2, 0);
  CreateLabelFont(titleFont, 30, 0);
  CreateLabelFont(sideTitleFont, 3, 2700);
  CreateLabelFont(distanceFont, 2, 350);
  CFont* pOldFont = pDC->SelectObject(&valueFont);

  // Each region's own logical box: 100 x 50 as the window opened, larger
  // once it has grown (SetTextMapping).
  int W = 0, H = 0;
  // W and H hold the box of the region mapped last, so positions must be worked out after the call
  // for their own region.
  const auto mapText = [&](int nID) {
    SetTextMapping(nID, pDC, 100, 50);
    W = pDC->GetWindowExt().cx;
    H = -pDC->GetWindowExt().cy;
  };

  pDC->SelectObject(&distanceFont);
  mapText(IDC_PLOT_AREA);
  const CPlotScale scale(m_data, m_dYMin, m_dYMax, W, H);
  const double largest = m_data.Max(0);
  // Starts at 1, so the origin gets no label. The last label begins on the plot's right edge and
  // runs on past it, which is why MakeRoomForTexts may have to widen the window.
  for (int r = 1; r <= nXDiv; ++r) {
    pDC->TextOut(ToLogical(static_cast<double>(W) * r / nXDiv), 0,
                 DistanceLabel(scale.DistanceTick(r, nXDiv), largest));
  }

  pDC->SelectObject(&valueFont);
  mapText(IDC_VALUE_SCALE);
  for (int r = 1; r <= nYDiv; ++r) {
    pDC->TextOut(0, ToLogical(static_cast<double>(H) * r / nYDiv),
                 ValueLabel(scale.ValueTick(r, nYDiv)));
  }

  pDC->SelectObject(&titleFont);
  mapText(IDC_BOTTOM_TITLE);
  pDC->TextOut(ToLogical(W * 0.45), ToLogical(H * 0.7), "DISTANCE (m)");
  mapText(IDC_TOP_TITLE);
  pDC->TextOut(ToLogical(W * 0.45), H, "DALK PLOT");

  pDC->SelectObject(&sideTitleFont);
  mapText(IDC_LEFT_TITLE);
  pDC->TextOut(ToLogical(W * 0.4), ToLogical(H * 0.45), kSideTitle);

  pDC->SelectObject(pOldFont);
}

// Places the legend in pixels, so the mapping left by the graph and labels is reset first. Each
// selected entry takes one line, and a property with a successful fit a second one for its model.
void CDrawDlg::DrawLegend(CDC* pDC, int nLeft, int nTop) {
  pDC->SetMapMode(MM_TEXT);
  pDC->SetViewportOrg(0, 0);
  pDC->SetWindowOrg(0, 0);
  pDC->SetBkMode(TRANSPARENT);
  CFont font;
  CreateLabelFont(font, kLegendTextHeight, 0);
  CFont* pOldFont = pDC->SelectObject(&font);
  const int swatch = kLegendTextHeight - 2;
  const int textLeft = nLeft + swatch + 4;
  int top = nTop;
  for (int entry = 0; entry < m_listItems.GetCount(); ++entry) {
    if (m_listItems.GetSel(entry) <= 0) continue;
    CString name;
    m_listItems.GetText(entry, name);
    CBrush brush;
    if (entry == 0) {
      brush.CreateHatchBrush(HS_BDIAGONAL, kBarColour);
    } else {
      brush.CreateSolidBrush(MarkColour(SeriesColumn(m_data, entry)));
    }
    const CRect box(nLeft, top + 1, nLeft + swatch, top + 1 + swatch);
    pDC->FillRect(&box, &brush);
    pDC->TextOut(textLeft, top, name);
    top += kLegendLineHeight;

    // For entry 0 this wraps round to the largest size_t; the next line leaves before it could be
    // used as an index.
    const size_t fit = static_cast<size_t>(entry) - 1;
    if (entry == 0 || fit >= m_fits.size() || m_fits[fit].fit.status != FitStatus::kOk) continue;
    CPen pen(PS_SOLID, 0, MarkColour(SeriesColumn(m_data, entry)));
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(nLeft, top + 1 + swatch / 2);
    pDC->LineTo(nLeft + swatch, top + 1 + swatch / 2);
    pDC->SelectObject(pOldPen);
    pDC->TextOut(textLeft, top, name + ": " + ModelName(m_fits[fit].fit.model.kind) + " model");
    top += kLegendLineHeight;
  }
  pDC->SelectObject(pOldFont);
}

void CDrawDlg::OnPaint() {
  CPaintDC dc(this);
  DrawGraph(&dc, 9, 5);
  DrawLabels(&dc, 9, 5);
}

void CDrawDlg::OnSelChangeItems() { InvalidateDrawing(); }

// Erases as well as repaints: the labels have a transparent background and would otherwise be
// printed over their old selves.
void CDrawDlg::InvalidateDrawing() {
  CRect r;
  GetDlgItem(IDC_REDRAW_AREA)->GetWindowRect(&r);
  ScreenToClient(&r);
  InvalidateRect(&r, TRUE);
}

// Clears the old fits first, so that "None" leaves no curves. The choice is remembered for the
// menu's check mark and for refitting when a run's result arrives.
void CDrawDlg::SetModel(UINT nModel) {
  m_nModel = nModel;
  m_fits.clear();
  if (nModel != ID_MODEL_NONE) {
    RunRequest request;
    request.result = &m_data;
    request.resultAsRun = m_runResult;
    request.fit = ChoiceOf(nModel);
    m_fits = RunAnalysis(request).fits;
  }
  InvalidateDrawing();
}

// Emptying m_strUnchecked switches the cross-validation on: while it holds a text,
// OnModelParameters shows that text instead of computing.
void CDrawDlg::SetRunPoints(std::shared_ptr<const RunPoints> points) {
  m_runPoints = std::move(points);
  m_strUnchecked.Empty();
}

// Takes the run's result only if it describes the loaded table: as many classes as rows, the same
// number of properties, and the same names once put in the form of the file's headers. Any
// mismatch leaves no run result, which also disables kriging.
void CDrawDlg::SetRunResult(std::shared_ptr<const Semivariogram> result, const LagParameters& lags,
                            const std::string& crs) {
  m_runResult.reset();
  if (result == nullptr || result->classes() != m_data.rows() ||
      result->properties() != m_data.layout().properties()) {
    return;
  }
  for (int p = 0; p < result->properties(); ++p) {
    if (ResultHeaderName(result->names()[static_cast<size_t>(p)]) !=
        m_data.Name(m_data.layout().Semivariance(p)).str()) {
      return;
    }
  }
  m_runResult = std::move(result);
  m_runLags = lags;
  m_runCrs = crs;
  // Existing fits were made without this result, so the current model is fitted again.
  if (m_nModel != ID_MODEL_NONE) SetModel(m_nModel);
}

void CDrawDlg::OnModelParameters() {
  if (m_fits.empty()) return;
  CModelDlg::Checks checks;
  if (!m_strUnchecked.IsEmpty()) {
    checks.unchecked = m_strUnchecked;
  } else {
    // Lives only in this block, so the wait cursor is gone before the dialog opens.
    CWaitCursor wait;
    checks.figures.resize(m_fits.size());
    checks.reasons.resize(m_fits.size());
    RunRequest request;
    request.result = &m_data;
    request.resultAsRun = m_runResult;
    request.points = m_runPoints;
    request.fit = ChoiceOf(m_nModel);
    request.crossValidation = 0;
    const RunReport report = RunAnalysis(request);
    // Figures and reasons share the index of m_fits. The report may hold fewer entries, and a
    // failed fit gets neither a figure nor a reason.
    for (size_t i = 0; i < m_fits.size() && i < report.crossValidation.size(); ++i) {
      if (m_fits[i].fit.status != FitStatus::kOk) continue;
      const CrossValidation& cv = report.crossValidation[i];
      if (cv.status == CrossValidationStatus::kOk) {
        checks.figures[i] = cv.figures;
      } else {
        checks.reasons[i] = cv.reason;
      }
    }
  }
  CModelDlg dialog(m_fits, checks, FitsTheRun(), this);
  dialog.DoModal();
}

// Used both to grey the menu item and to guard its handler, so the two can't disagree.
bool CDrawDlg::CanKrige() const {
  return m_runPoints != nullptr && m_runResult != nullptr &&
         m_runPoints->properties() == m_runResult->properties();
}

void CDrawDlg::OnKrigingMap() {
  if (!CanKrige()) return;
  int property = 0;
  // The first selected property is mapped; with none selected, or just the density bars, it is
  // property 0.
  for (int entry = 1; entry < m_listItems.GetCount(); ++entry) {
    if (m_listItems.GetSel(entry) <= 0) continue;
    property = entry - 1;
    break;
  }
  std::vector<CString> models;
  // A failed fit still adds an entry, so that each model keeps the position of its property.
  for (const PropertyFit& fit : m_fits) {
    models.emplace_back(
        fit.fit.status == FitStatus::kOk ? ModelString(NestedModelOf(fit.fit.model)).c_str() : "");
  }
  // The window owns itself from here on, as this one does.
  auto* pDlg = new CKrigingDlg(m_runPoints, m_runLags);
  pDlg->SetModels(std::move(models));
  pDlg->SetProperty(std::min(property, m_runPoints->properties() - 1));
  if (!pDlg->Create(CKrigingDlg::IDD, this)) {
    delete pDlg;
    return;
  }
  pDlg->SetPointFile(m_strResultPath);
  pDlg->SetCoordinateSystem(m_runCrs);
  pDlg->ShowWindow(SW_SHOWNORMAL);
  pDlg->Compute();
}

void CDrawDlg::OnClose() {
  OnCancel();
  CDialog::OnClose();
}

// Kept: the window's message map names it; it sets no colours of its own.
HBRUSH CDrawDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CDrawDlg::OnContextMenu(CWnd*, CPoint point) {
  CMenu models;
  models.CreatePopupMenu();
  for (const ModelEntry& entry : kModelEntries) {
    models.AppendMenu(MF_STRING | (entry.id == m_nModel ? MF_CHECKED : MF_UNCHECKED), entry.id,
                      entry.text);
  }
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, ID_SAVE_PICTURE, "Save Picture...");
  menu.AppendMenu(MF_POPUP, models.GetSafeHmenu(), "Fit Model");
  menu.AppendMenu(MF_STRING | (m_fits.empty() ? MF_GRAYED : MF_ENABLED), ID_MODEL_PARAMETERS,
                  "Model Parameters...");
  menu.AppendMenu(MF_STRING | (CanKrige() ? MF_ENABLED : MF_GRAYED), ID_KRIGING_MAP,
                  "Kriging Map...");
  // Both the message's point and the menu's position are in screen coordinates, so nothing is
  // converted. The chosen command comes back to this window through its message map.
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CDrawDlg::OnSavePicture() {
  // Suggested beside the result file, named after it.
  const std::string picture =
      std::filesystem::path(m_strResultPath.str()).replace_extension(".png").string();
  CFileDialog dialog(FALSE, "png", picture.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     kPictureFilter, this);
  if (dialog.DoModal() != IDOK) return;
  // A name with any extension can be typed into the dialog, so it is tested before anything is
  // drawn.
  if (!IsPictureName(dialog.GetPathName())) {
    MessageBox(kPictureFormatsMessage);
    return;
  }
  if (!SavePicture(dialog.GetPathName())) MessageBox("The picture could not be saved.");
}

CDrawDlg::PictureLayout CDrawDlg::LayOutPicture() {
  // The redraw area and the bottom title strip, widened on each side where
  // a text reaches beyond them, so that it shows whole with a little white
  // around it.
  const CRect regions = Union(ClientRectOf(IDC_REDRAW_AREA), ClientRectOf(IDC_BOTTOM_TITLE));
  PictureLayout layout;
  CRect& area = layout.area;
  area = regions;
  // Overhang is judged against the fixed regions while the area keeps the widest reach so far, so
  // the order of the texts doesn't matter and a text inside the regions adds no margin.
  for (const CTextBoundsDC::Text& text : DrawnTexts()) {
    const CRect& t = text.bounds;
    if (t.left < regions.left) area.left = std::min(area.left, t.left - kPictureTextMargin);
    if (t.top < regions.top) area.top = std::min(area.top, t.top - kPictureTextMargin);
    if (t.right > regions.right) area.right = std::max(area.right, t.right + kPictureTextMargin);
    if (t.bottom > regions.bottom) {
      area.bottom = std::max(area.bottom, t.bottom + kPictureTextMargin);
    }
  }
  // The legend stands right of the drawing, level with the plot area; the
  // picture grows to hold it with the same white margin as a text.
  layout.legend = CPoint{area.right + kLegendGap, ClientRectOf(IDC_PLOT_AREA).top};
  CTextBoundsDC legend;
  DrawLegend(&legend, layout.legend.x, layout.legend.y);
  // With no entry selected the legend draws no text, and the picture stays as wide as the drawing.
  if (!legend.GetTexts().empty()) {
    const CRect bounds = legend.GetBounds();
    area.right = std::max(area.right, bounds.right + kPictureTextMargin);
    area.bottom = std::max(area.bottom, bounds.bottom + kPictureTextMargin);
  }
  return layout;
}

// The layout is worked out before drawing, so that the picture's area and the legend's place
// agree. The legend is drawn only here; on screen the series list serves as one.
bool CDrawDlg::SavePicture(const CString& strPath) {
  const PictureLayout layout = LayOutPicture();
  const auto draw = [&](CDC& dc) {
    DrawGraph(&dc, 9, 5);
    DrawLabels(&dc, 9, 5);
    DrawLegend(&dc, layout.legend.x, layout.legend.y);
  };
  return SaveDrawing(strPath, layout.area, kPictureScale, draw);
}
