// CDirectionsDlg: the directions and map window (template 108, "Directions
// and Map"), a modeless, resizable window for one chosen property at a time
// (a chooser of the chosen properties). For the points and lag classes of
// the main window it shows the semivariogram map (cells coloured by
// semivariance / sample variance, cells of fewer than 5 pairs blank, North
// up, the estimated major axis and the anisotropy ellipse over it) beside
// the directional semivariograms of a fan of directions (editable; each
// direction a series in its own colour, the sill line, the curves of the
// estimated anisotropic model), and the estimate as text under them; the
// axes carry ticks at round numbers. Enter in the fan's field applies it;
// only Escape and the close box close the window. Copy puts the table of
// every property's estimate on the clipboard as dalk-batch --anisotropy
// prints it; Save Picture... writes the drawing as a picture (PNG, JPEG, BMP
// or TIFF at 3x) or a PDF document that looks as the window does. The
// window lives on the heap and deletes itself once its window is destroyed.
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

  // The point file the points come from (a full path), for the name Save
  // Picture... suggests; none by default.
  void SetPointFile(const CString& strPath) { m_strPointFile = strPath; }

  // Computes the map, the estimates and the fan's directional semivariograms
  // on a worker thread, with the progress dialog and Cancel of a run, and
  // shows them. A cancelled run says "The run was cancelled.", a refused one
  // why; the window then shows what it showed before. Call after Create.
  enum class ComputeOutcome { kShown, kCancelled, kRefused };
  ComputeOutcome Compute();

  // The fan as text, "0, 45, 90, 135": azimuths in degrees separated by
  // commas or spaces, taken modulo 180, each once, at most eight. Empty when
  // it is one, with `azimuths` set (in increasing order); otherwise what is
  // wrong, naming the entry as typed ("abc is not a number: ...", "225 is the
  // same direction as 45: ...", "The fan takes at most eight directions."),
  // with `azimuths` unchanged.
  static CString ParseAzimuths(const CString& text, std::vector<double>& azimuths);

  const DirectionsView& GetView() const { return m_view; }
  // The property shown: an index into the chosen properties.
  int GetProperty() const { return m_nProperty; }
  void SetProperty(int nProperty);
  // The text under the drawing: the shown property's estimate.
  CString EstimateText() const;
  // What Copy puts on the clipboard.
  CString CopyText() const;
  // The name Save Picture... suggests: POINTFILE-PROPERTY-directions.png
  // beside the point file (PROPERTY-directions.png without one), characters
  // no file name may hold replaced by '_'.
  CString PictureName() const;

  // The drawing, in client pixels of `area`, laid out from the sizes of its
  // texts (CDC::GetTextExtent): the map with its axes, colour bar and
  // ellipse; the directional semivariograms with their axes, curves and
  // legend (in columns where one does not fit beside the plot); the
  // estimate, wrapped at the area's width.
  void DrawMap(CDC* pDC, const CRect& area) const;
  void DrawSeries(CDC* pDC, const CRect& area) const;
  void DrawEstimate(CDC* pDC, const CRect& area) const;
  // The estimate's lines at `width` pixels in the surface's font.
  std::vector<CString> EstimateLines(const CDC& dc, int width) const;
  // Writes the drawing in the format the path's ending asks for (see
  // PictureFile.h): a PDF document, or a PNG, JPEG, BMP or TIFF picture at
  // 3 times the window's resolution. False for another ending or when the
  // file cannot be written.
  bool SavePicture(const CString& strPath);
  static constexpr int kPictureScale = 3;

  // The colour of direction d's series.
  static COLORREF SeriesColour(int d);
  // The cells with fewer pairs are left blank.
  static constexpr int64_t kMinimumCellPairs = 5;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void PostNcDestroy() override;
  // Enter applies the fan in its field and clicks a focused Apply, Copy or
  // Save Picture... button; it never closes the window.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  afx_msg void OnPaint();
  afx_msg void OnSelChangeProperty();
  afx_msg void OnApply();
  afx_msg void OnCopy();
  afx_msg void OnSavePicture();
  afx_msg void OnClose();

  DECLARE_MESSAGE_MAP()

 private:
  CRect ClientRectOf(int nID) const;
  void InvalidateAll();

  std::shared_ptr<const RunPoints> m_points;
  LagParameters m_lags;
  LagRule m_rule;  // the lag classes of what the window shows
  CString m_strPointFile;
  DirectionsView m_view;
  std::vector<double> m_azimuths{0, 45, 90, 135};
  int m_nProperty = 0;
  CComboBox m_comboProperty;  // control 1080
  CString m_strAzimuths;      // control 1081
};
