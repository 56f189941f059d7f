// CDirectionsDlg: the directions and map window (template 108, "Directions
// and Map"), a modeless, resizable window for one chosen property at a time
// (a chooser of the chosen properties). For the points and lag classes of
// the main window it shows the semivariogram map (cells coloured by
// semivariance / sample variance, cells of fewer than 5 pairs blank, North
// up, the estimated major axis and the anisotropy ellipse over it) beside
// the directional semivariograms of a fan of directions (editable; each
// direction a series in its own colour, the sill line, the curves of the
// estimated anisotropic model), and the estimate as text under them. Copy
// puts the table of every property's estimate on the clipboard as
// dalk-batch --anisotropy prints it; Save Picture... writes the drawing as a
// PNG picture (3x) or a PDF document. The window lives on the heap and
// deletes itself once its window is destroyed.
#pragma once

#include <memory>
#include <vector>

#include "analysis/anisotropy/AnisotropyTable.h"
#include "analysis/fit/ResultFits.h"
#include "analysis/input/LagParameters.h"
#include "analysis/input/RunPoints.h"
#include "analysis/map/SemivariogramMap.h"
#include "analysis/semivariogram/Semivariogram.h"
#include "platform/base/CString.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

class CDC;

// Everything the window shows, computed together in the background.
struct DirectionsView {
  struct {
    SemivariogramMap map;
    std::vector<PropertyFit> fits;              // omnidirectional, per chosen property
    std::vector<PropertyAnisotropy> estimates;  // per chosen property
  } anisotropy;
  std::vector<double> azimuths;            // the fan, degrees
  std::vector<Semivariogram> directional;  // one per azimuth
};

class CDirectionsDlg : public CDialog {
 public:
  enum { IDD = 108 };

  // The points of a run (checked as a run checks them) and its lag
  // parameters.
  CDirectionsDlg(std::shared_ptr<const RunPoints> points, const LagParameters& lags,
                 CWnd* pParent = nullptr);

  // Computes the map, the estimates and the fan's directional semivariograms
  // on a worker thread, with the progress dialog and Cancel of a run, and
  // shows them. False when cancelled or refused (said in a message box); the
  // window then shows what it showed before. Call after Create.
  bool Compute();

  // The fan as text, "0, 45, 90, 135": azimuths in degrees separated by
  // commas or spaces, taken modulo 180, each once, at most eight. False
  // (nothing changed) for anything else.
  static bool ParseAzimuths(const CString& text, std::vector<double>& azimuths);

  const DirectionsView& GetView() const { return m_view; }
  // The property shown: an index into the chosen properties.
  int GetProperty() const { return m_nProperty; }
  void SetProperty(int nProperty);
  // The text under the drawing: the shown property's estimate.
  CString EstimateText() const;
  // What Copy puts on the clipboard.
  CString CopyText() const;

  // The map with its axes, colour bar and ellipse, in client pixels of `area`.
  void DrawMap(CDC* pDC, const CRect& area) const;
  // The directional semivariograms with their axes, curves and legend.
  void DrawSeries(CDC* pDC, const CRect& area) const;
  // Writes the drawing and the estimate: a PDF document when the path ends
  // in ".pdf" (any case), else a PNG picture at 3 times the window's
  // resolution. False when the file cannot be written.
  bool SavePicture(const CString& strPath);

  // The colour of direction d's series.
  static COLORREF SeriesColour(int d);
  // The cells with fewer pairs are left blank.
  static constexpr int64_t kMinimumCellPairs = 5;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void PostNcDestroy() override;

  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSelChangeProperty();
  afx_msg void OnApply();
  afx_msg void OnCopy();
  afx_msg void OnSavePicture();
  afx_msg void OnClose();

  DECLARE_MESSAGE_MAP()

 private:
  CRect ClientRectOf(int nID) const;
  void InvalidateAll();
  void ShowEstimate();

  std::shared_ptr<const RunPoints> m_points;
  LagParameters m_lags;
  LagRule m_rule;  // the lag classes of what the window shows
  DirectionsView m_view;
  std::vector<double> m_azimuths{0, 45, 90, 135};
  int m_nProperty = 0;
  CComboBox m_comboProperty;  // control 1080
  CString m_strAzimuths;      // control 1081
  CString m_strEstimate;      // control 1085
  CRect m_openedClient;
  std::vector<std::pair<int, CRect>> m_openedRects;
};
