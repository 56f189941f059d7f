#include "plot/DirectionsDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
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
#include "platform/ui/GdiObjects.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/ProgressDlg.h"
#include "plot/ColourScale.h"
#include "plot/PictureFile.h"
#include "plot/DirectionsDlgTemplate.h"

namespace {

UINT RegisteredTemplateId() {
  static const bool registered = (RegisterDialogTemplate(DirectionsDlgTemplate()), true);
  (void)registered;
  return CDirectionsDlg::IDD;
}

constexpr int kMaxFanDirections = 8;
constexpr int kPictureScale = 3;
constexpr int kTextHeight = 12;  // pixels of a label line
constexpr COLORREF kAxisColour = RGB(0, 0, 0);
constexpr COLORREF kSillColour = RGB(150, 150, 150);

// The controls that follow the window's size, and how.
constexpr int kFollowingControls[] = {IDC_DIR_MAP,  IDC_DIR_SERIES, IDC_DIR_ESTIMATE,
                                      IDC_DIR_COPY, IDC_DIR_SAVE,   IDCANCEL};

CString Number(const char* format, double value) {
  CString text;
  text.Format(format, value);
  return text;
}

int Round(double value) { return static_cast<int>(std::lround(value)); }

// A property's relative semivariance in class k of a direction, or NaN when
// the class has no pair with both values.
double RelativeOf(const Semivariogram& result, int32_t k, int32_t p) {
  const int64_t pairs = result.ValuePairs(k, p);
  const double variance = result.variances()[static_cast<size_t>(p)];
  if (pairs == 0 || !(variance > 0)) return NAN;
  return result.Sum(k, p) / static_cast<double>(pairs) / 2 / variance;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDirectionsDlg, CDialog)
ON_WM_PAINT()
ON_WM_SIZE()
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
  DDX_Text(pDX, IDC_DIR_ESTIMATE, m_strEstimate);
}

BOOL CDirectionsDlg::OnInitDialog() {
  for (size_t d = 0; d < m_azimuths.size(); ++d) {
    m_strAzimuths += (d > 0 ? ", " : "") + Number("%g", m_azimuths[d]);
  }
  CDialog::OnInitDialog();
  for (const CString& name : m_points->names) m_comboProperty.InsertString(-1, name);
  m_comboProperty.SetCurSel(0);
  GetClientRect(&m_openedClient);
  for (int id : kFollowingControls) m_openedRects.emplace_back(id, ClientRectOf(id));
  return TRUE;
}

void CDirectionsDlg::PostNcDestroy() {
  CDialog::PostNcDestroy();
  delete this;
}

CRect CDirectionsDlg::ClientRectOf(int nID) const {
  CRect r;
  GetDlgItem(nID)->GetWindowRect(&r);
  ScreenToClient(&r);
  return r;
}

bool CDirectionsDlg::ParseAzimuths(const CString& text, std::vector<double>& azimuths) {
  std::vector<double> parsed;
  std::string word;
  const std::string all = text.str() + " ";
  for (char ch : all) {
    if (ch != ',' && ch != ' ' && ch != '\t') {
      word += ch;
      continue;
    }
    if (word.empty()) continue;
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (*end != '\0' || !std::isfinite(value)) return false;
    const double azimuth = ReducedAzimuth(value);
    if (std::find(parsed.begin(), parsed.end(), azimuth) != parsed.end()) return false;
    parsed.push_back(azimuth);
    word.clear();
  }
  if (parsed.empty() || parsed.size() > static_cast<size_t>(kMaxFanDirections)) return false;
  std::sort(parsed.begin(), parsed.end());
  azimuths = parsed;
  return true;
}

bool CDirectionsDlg::Compute() {
  RunRequest request;
  request.points = m_points;
  request.lags = m_lags;
  request.directions = RunDirections();
  request.directions->azimuths = m_azimuths;
  request.fit = ModelChoice::kBest;
  request.anisotropy = true;
  RunReport report;
  CProgressDlg progress("Going through the pairs of points...", this);
  const bool finished = progress.Run([&request, &report](ProgressTask& task) {
    request.control.cancel = &task.CancelFlag();
    request.control.progress = [&task](const RunProgress& done) { task.SetShare(done.share); };
    report = RunAnalysis(request);
  });
  if (!finished || progress.Running() || report.outcome == RunOutcome::kCancelled) return false;
  if (report.outcome != RunOutcome::kWritten) {
    MessageBox(report.Text());
    return false;
  }
  DirectionsView view;
  view.azimuths = m_azimuths;
  view.directional = std::move(report.semivariograms);
  view.anisotropy.map = std::move(report.map);
  view.anisotropy.fits = std::move(report.fits);
  view.anisotropy.estimates = std::move(report.anisotropy);
  m_rule = view.directional.front().rule();
  m_view = std::move(view);
  ShowEstimate();
  InvalidateAll();
  return true;
}

void CDirectionsDlg::SetProperty(int nProperty) {
  if (nProperty < 0 || nProperty >= static_cast<int>(m_points->names.size())) return;
  m_nProperty = nProperty;
  m_comboProperty.SetCurSel(nProperty);
  ShowEstimate();
  InvalidateAll();
}

void CDirectionsDlg::OnSelChangeProperty() { SetProperty(m_comboProperty.GetCurSel()); }

void CDirectionsDlg::OnApply() {
  CString text;
  GetDlgItem(IDC_DIR_AZIMUTHS)->GetWindowText(text);
  std::vector<double> azimuths;
  if (!ParseAzimuths(text, azimuths)) {
    MessageBox(
        "Enter up to eight azimuths in degrees, each once, separated by commas, such as "
        "0, 45, 90, 135.");
    return;
  }
  const std::vector<double> previous = m_azimuths;
  m_azimuths = azimuths;
  if (!Compute()) m_azimuths = previous;
}

CString CDirectionsDlg::EstimateText() const {
  const std::vector<PropertyAnisotropy>& estimates = m_view.anisotropy.estimates;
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
  CString figures;
  figures.Format(
      ", %s model: major azimuth %.4g degrees, ratio %.3g (major range %.4g m, minor range "
      "%.4g m), nugget %.4g, partial sill %.4g.",
      ModelName(m.model.kind), m.azimuth, m.ratio, MajorRange(m), MinorRange(m), m.model.nugget,
      m.model.partialSill);
  text += figures;
  if (estimate.status != AnisotropyStatus::kOk) {
    text += " ";
    text += AnisotropyStatusText(estimate.status);
  }
  return text;
}

CString CDirectionsDlg::CopyText() const {
  return AnisotropyTableText(m_view.anisotropy.estimates);
}

void CDirectionsDlg::ShowEstimate() {
  m_strEstimate = EstimateText();
  CWnd* estimate = GetDlgItem(IDC_DIR_ESTIMATE);
  if (estimate != nullptr) estimate->SetWindowText(m_strEstimate);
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

void CDirectionsDlg::DrawMap(CDC* pDC, const CRect& area) const {
  const SemivariogramMap& map = m_view.anisotropy.map;
  const int32_t k = map.layout().cellsPerAxis();
  const int p = m_nProperty;
  pDC->SetBkMode(TRANSPARENT);
  pDC->TextOut(area.left + 4, area.top + 2, "Semivariogram map, North up");
  if (k == 0 || p >= map.properties()) return;
  const double variance = m_points->variances[static_cast<size_t>(p)];
  // The square of the cells, room left for the labels and the colour bar.
  const int left = area.left + 44;
  const int top = area.top + kTextHeight + 8;
  const int side = std::max(
      10, std::min(area.Width() - 44 - 70, area.Height() - kTextHeight - 8 - 2 * kTextHeight - 6));
  const CRect square(left, top, left + side, top + side);

  double largest = 0;
  for (int32_t cell = 0; cell < map.cells(); ++cell) {
    if (map.Pairs(cell, p) < kMinimumCellPairs || !(variance > 0)) continue;
    largest = std::max(largest, map.Semivariance(cell, p) / variance);
  }
  if (!(largest > 0)) largest = 1;
  for (int32_t row = 0; row < k; ++row) {
    for (int32_t column = 0; column < k; ++column) {
      const int32_t cell = row * k + column;
      if (map.Pairs(cell, p) < kMinimumCellPairs || !(variance > 0)) continue;
      const Rgb colour = ScaleColour(map.Semivariance(cell, p) / variance / largest);
      CBrush brush(RGB(colour.red, colour.green, colour.blue));
      const CRect r(left + column * side / k, top + row * side / k, left + (column + 1) * side / k,
                    top + (row + 1) * side / k);
      pDC->FillRect(&r, &brush);
    }
  }
  CPen axisPen(PS_SOLID, 1, kAxisColour);
  CPen* oldPen = pDC->SelectObject(&axisPen);
  CBrush* oldBrush = pDC->SelectObject(static_cast<CBrush*>(nullptr));
  pDC->MoveTo(square.left, square.top);
  pDC->LineTo(square.right, square.top);
  pDC->LineTo(square.right, square.bottom);
  pDC->LineTo(square.left, square.bottom);
  pDC->LineTo(square.left, square.top);
  // Axes in metres: the reach of the map on each side and 0.
  const MapLayout& layout = map.layout();
  const double reach = layout.right();
  const CString far = Number("%g", reach);
  const CString near = Number("%g", -reach);
  pDC->TextOut(square.left - 4, square.bottom + 2, near);
  pDC->TextOut((square.left + square.right) / 2 - 3, square.bottom + 2, "0");
  pDC->TextOut(square.right - 20, square.bottom + 2, far);
  pDC->TextOut(square.left + side / 2 - 20, square.bottom + kTextHeight + 4, "East (m)");
  pDC->TextOut(area.left + 2, square.top - 2, far);
  pDC->TextOut(area.left + 2, (square.top + square.bottom) / 2 - kTextHeight / 2, "0");
  pDC->TextOut(area.left + 2, square.bottom - kTextHeight, near);

  // The estimated major axis and the range ellipse, in map metres.
  const std::vector<PropertyAnisotropy>& estimates = m_view.anisotropy.estimates;
  if (p < static_cast<int>(estimates.size()) &&
      HasEstimate(estimates[static_cast<size_t>(p)].estimate)) {
    const AnisotropicModel& m = estimates[static_cast<size_t>(p)].estimate.model;
    const double scale = side / (layout.right() - layout.left());
    const double cx = left + (0 - layout.left()) * scale;
    const double cy = top + (layout.top() - 0) * scale;
    const double theta = m.azimuth * std::numbers::pi / 180;
    const double major = MajorRange(m);
    const double minor = MinorRange(m);
    // East and north of a point u along the major axis and v across it.
    const auto at = [&](double u, double v) {
      const double east = u * std::sin(theta) + v * std::cos(theta);
      const double north = u * std::cos(theta) - v * std::sin(theta);
      return CPoint(Round(cx + east * scale), Round(cy - north * scale));
    };
    CPen ellipsePen(PS_SOLID, 2, RGB(255, 255, 255));
    pDC->SelectObject(&ellipsePen);
    const CPoint from = at(-major, 0);
    const CPoint to = at(major, 0);
    pDC->MoveTo(from.x, from.y);
    pDC->LineTo(to.x, to.y);
    constexpr int kSegments = 72;
    for (int s = 0; s <= kSegments; ++s) {
      const double angle = 2 * std::numbers::pi * s / kSegments;
      const CPoint point = at(major * std::cos(angle), minor * std::sin(angle));
      if (s == 0) {
        pDC->MoveTo(point.x, point.y);
      } else {
        pDC->LineTo(point.x, point.y);
      }
    }
    pDC->SelectObject(&axisPen);
  }

  // The colour bar: semivariance / sample variance from 0 to the largest.
  const int barLeft = square.right + 10;
  constexpr int kBarWidth = 12;
  constexpr int kBarSteps = 32;
  for (int s = 0; s < kBarSteps; ++s) {
    const Rgb colour = ScaleColour((s + 0.5) / kBarSteps);
    CBrush brush(RGB(colour.red, colour.green, colour.blue));
    const CRect r(barLeft, square.bottom - (s + 1) * side / kBarSteps, barLeft + kBarWidth,
                  square.bottom - s * side / kBarSteps);
    pDC->FillRect(&r, &brush);
  }
  pDC->TextOut(barLeft + kBarWidth + 3, square.top - 2, Number("%.3g", largest));
  pDC->TextOut(barLeft + kBarWidth + 3, square.bottom - kTextHeight, "0");
  pDC->TextOut(barLeft, square.bottom + 2, "rel.");
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
}

void CDirectionsDlg::DrawSeries(CDC* pDC, const CRect& area) const {
  const int p = m_nProperty;
  pDC->SetBkMode(TRANSPARENT);
  pDC->TextOut(area.left + 4, area.top + 2, "Directional semivariograms");
  if (m_view.directional.empty() || p >= m_view.directional.front().properties()) return;
  const CRect plot(area.left + 40, area.top + kTextHeight + 8, area.right - 64,
                   area.bottom - 2 * kTextHeight - 6);
  if (plot.Width() < 10 || plot.Height() < 10) return;
  const double maxDistance = m_rule.maxDistance;
  double largest = 1.2;
  for (const Semivariogram& result : m_view.directional) {
    for (int32_t c = 0; c < result.classes(); ++c) {
      const double relative = RelativeOf(result, c, p);
      if (std::isfinite(relative)) largest = std::max(largest, relative * 1.1);
    }
  }
  const auto x = [&](double lag) {
    return Round(plot.left + lag / std::max(maxDistance, 1e-300) * plot.Width());
  };
  const auto y = [&](double relative) {
    return Round(plot.bottom - relative / largest * plot.Height());
  };
  CPen axisPen(PS_SOLID, 1, kAxisColour);
  CPen* oldPen = pDC->SelectObject(&axisPen);
  CBrush* oldBrush = pDC->SelectObject(static_cast<CBrush*>(nullptr));
  pDC->MoveTo(plot.left, plot.top);
  pDC->LineTo(plot.left, plot.bottom);
  pDC->LineTo(plot.right, plot.bottom);
  pDC->TextOut(plot.left - 8, plot.bottom + 2, "0");
  pDC->TextOut(plot.right - 20, plot.bottom + 2, Number("%g", maxDistance));
  pDC->TextOut((plot.left + plot.right) / 2 - 30, plot.bottom + kTextHeight + 4, "Distance (m)");
  pDC->TextOut(area.left + 2, plot.top - 2, Number("%.3g", largest));
  pDC->TextOut(area.left + 2, y(1) - kTextHeight / 2, "1");
  // The sill of the relative scale: the sample variance.
  CPen sillPen(PS_DASH, 1, kSillColour);
  pDC->SelectObject(&sillPen);
  pDC->MoveTo(plot.left, y(1));
  pDC->LineTo(plot.right, y(1));

  const std::vector<PropertyAnisotropy>& estimates = m_view.anisotropy.estimates;
  const bool curves = p < static_cast<int>(estimates.size()) &&
                      HasEstimate(estimates[static_cast<size_t>(p)].estimate);
  const double variance = m_points->variances[static_cast<size_t>(p)];
  for (size_t d = 0; d < m_view.directional.size(); ++d) {
    const Semivariogram& result = m_view.directional[d];
    const COLORREF colour = SeriesColour(static_cast<int>(d));
    CPen pen(PS_SOLID, 1, colour);
    CBrush brush(colour);
    pDC->SelectObject(&pen);
    pDC->SelectObject(&brush);
    bool started = false;
    CPoint last;
    for (int32_t c = 0; c < result.classes(); ++c) {
      const double relative = RelativeOf(result, c, p);
      if (!std::isfinite(relative)) continue;
      const CPoint point(x(c * result.rule().interval), y(relative));
      pDC->Rectangle(point.x - 2, point.y - 2, point.x + 3, point.y + 3);
      if (started) {
        pDC->MoveTo(last.x, last.y);
        pDC->LineTo(point.x, point.y);
      }
      started = true;
      last = point;
    }
    if (curves && variance > 0) {
      const AnisotropicModel& m = estimates[static_cast<size_t>(p)].estimate.model;
      CPen curvePen(PS_DOT, 1, colour);
      pDC->SelectObject(&curvePen);
      constexpr int kSteps = 60;
      const double theta = m_view.azimuths[d] * std::numbers::pi / 180;
      for (int s = 0; s <= kSteps; ++s) {
        const double lag = maxDistance * s / kSteps;
        const double value =
            AnisotropicValue(m, lag * std::sin(theta), lag * std::cos(theta)) / variance;
        const double relative = std::min(largest, value);
        if (s == 0) {
          pDC->MoveTo(x(lag), y(relative));
        } else {
          pDC->LineTo(x(lag), y(relative));
        }
      }
      pDC->SelectObject(&pen);
    }
    // The legend: the direction's swatch and azimuth.
    const int legendTop = plot.top + static_cast<int>(d) * (kTextHeight + 4);
    const CRect swatch(plot.right + 8, legendTop + 2, plot.right + 18, legendTop + 12);
    pDC->FillRect(&swatch, &brush);
    pDC->TextOut(plot.right + 22, legendTop, Number("%g", m_view.azimuths[d]) + " deg");
  }
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
}

void CDirectionsDlg::OnPaint() {
  CPaintDC dc(this);
  DrawMap(&dc, ClientRectOf(IDC_DIR_MAP));
  DrawSeries(&dc, ClientRectOf(IDC_DIR_SERIES));
}

void CDirectionsDlg::OnSize(UINT /*nType*/, int cx, int cy) {
  if (m_openedRects.empty()) return;
  // Never smaller than as opened; the map and the series share the width.
  const int dx = std::max(0, cx - m_openedClient.Width());
  const int dy = std::max(0, cy - m_openedClient.Height());
  for (const auto& [id, opened] : m_openedRects) {
    CRect r = opened;
    switch (id) {
      case IDC_DIR_MAP:
        r.right += dx / 2;
        r.bottom += dy;
        break;
      case IDC_DIR_SERIES:
        r.left += dx / 2;
        r.right += dx;
        r.bottom += dy;
        break;
      case IDC_DIR_ESTIMATE:
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
        break;
      default:  // the buttons keep to the lower right
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
        break;
    }
    GetDlgItem(id)->MoveWindow(&r);
  }
  InvalidateAll();
}

bool CDirectionsDlg::SavePicture(const CString& strPath) {
  const CRect mapArea = ClientRectOf(IDC_DIR_MAP);
  const CRect seriesArea = ClientRectOf(IDC_DIR_SERIES);
  const CRect estimateArea = ClientRectOf(IDC_DIR_ESTIMATE);
  const CRect area(std::min(mapArea.left, seriesArea.left), std::min(mapArea.top, seriesArea.top),
                   std::max(mapArea.right, seriesArea.right), estimateArea.bottom);
  const auto draw = [&](CDC& dc) {
    DrawMap(&dc, mapArea);
    DrawSeries(&dc, seriesArea);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(estimateArea.left, estimateArea.top, EstimateText());
  };
  return SaveDrawing(strPath, area, kPictureScale, draw);
}

void CDirectionsDlg::OnSavePicture() {
  CFileDialog dialog(FALSE, "png", "directions.png", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "PNG Picture(*.png)|*.png|PDF Document(*.pdf)|*.pdf||", this);
  if (dialog.DoModal() != IDOK) return;
  if (!SavePicture(dialog.GetPathName())) MessageBox("The picture could not be saved.");
}

void CDirectionsDlg::OnClose() {
  OnCancel();
  CDialog::OnClose();
}
