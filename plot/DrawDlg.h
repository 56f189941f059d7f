// CDrawDlg: the plot window, a modeless dialog (template 106, "Dalk Plot")
// that shows one analysis result: the interval and maximum distance labels,
// the series list and the plot of the relative pair density and the
// relative semivariograms against distance. It keeps its own copy of the
// result, lives on the heap, hides when closed and deletes itself once its
// window is destroyed (at the latest with its owner).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/fit/ResultFits.h"
#include "analysis/input/LagParameters.h"
#include "analysis/input/RunPoints.h"
#include "analysis/result/ResultTable.h"
#include "platform/base/CString.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/TextBoundsDC.h"

class CDC;

// The commands of the plot window's context menu: "Save Picture...", the
// entries of the "Fit Model" submenu, "Model Parameters..." and "Kriging
// Map...".
constexpr UINT ID_SAVE_PICTURE = 32771;
constexpr UINT ID_MODEL_NONE = 32772;
constexpr UINT ID_MODEL_SPHERICAL = 32773;
constexpr UINT ID_MODEL_EXPONENTIAL = 32774;
constexpr UINT ID_MODEL_GAUSSIAN = 32775;
constexpr UINT ID_MODEL_BEST = 32776;
constexpr UINT ID_MODEL_PARAMETERS = 32777;
constexpr UINT ID_KRIGING_MAP = 32778;

class CDrawDlg : public CDialog {
 public:
  enum { IDD = 106 };

  // Template 106 (registered on first use); create the window with
  // Create(CDrawDlg::IDD, owner).
  explicit CDrawDlg(CWnd* pParent = nullptr);
  ~CDrawDlg() override;

  // Loads the result file into m_data and derives the labels, the series
  // list (entry 0 selected, each entry with a square of its series' colour)
  // and the vertical range; shows them, and makes room for the drawing's
  // texts (see MakeRoomForTexts). On a file the loader refuses: the box
  // "File Format Incorrect." and -1, nothing changed. Call once, after
  // Create.
  int LoadResult(CString strPath);

  // Maps a logical box nWidth x nHeight (y upward, origin at the lower left)
  // onto the client rectangle of control nID.
  void SetMapping(int nID, CDC* pDC, int nWidth, int nHeight);
  // The same for texts: once the window has been resized, the box grows
  // with the control's rectangle beyond its size as opened, so that a
  // logical unit, and with it every font, keeps its size in pixels. Read
  // the box back with GetWindowExt.
  void SetTextMapping(int nID, CDC* pDC, int nWidth, int nHeight);
  // Frame, grid (nXDiv x nYDiv), reference line, density bars and marks in
  // the plot area, then the curve of the fitted model of every property
  // drawn (when a model is chosen). The reference line and the curves are
  // drawn on a logical box 100 times finer than the marks' 100 x 50, so
  // that they stand where the value scale puts their values. Expects the
  // defaults of a new surface.
  void DrawGraph(CDC* pDC, int nXDiv, int nYDiv);
  // Distance and value tick labels and the three titles.
  void DrawLabels(CDC* pDC, int nXDiv, int nYDiv);
  // The legend of a saved picture, which does not hold the series list: in
  // client pixels from (nLeft, nTop) down, one line per drawn series (its
  // swatch and name) and after each property whose fitted curve is drawn a
  // line with a stroke of the curve's colour and "<name>: <model> model".
  // Leaves the surface in MM_TEXT mapping.
  void DrawLegend(CDC* pDC, int nLeft, int nTop);
  static constexpr int kLegendLineHeight = 16;  // pixels
  static constexpr int kLegendTextHeight = 12;  // pixels
  static constexpr int kLegendGap = 8;          // pixels between the drawing and the legend

  // Renders the drawing of a paint (DrawGraph, DrawLabels) and its legend
  // (DrawLegend, right of the redraw area, level with the plot area) on
  // white into a file at strPath, cut to the redraw area and the bottom
  // title strip, widened where a text or the legend reaches beyond them, in
  // the format the path's ending asks for (see PictureFile.h): a PDF
  // document of vectors and text, or a PNG, JPEG, BMP or TIFF picture at
  // kPictureScale times the window's resolution. False for another ending or
  // when the file cannot be written; an existing file is then kept.
  bool SavePicture(const CString& strPath);
  static constexpr int kPictureScale = 3;
  // Where a picture's drawing goes, in client pixels: the rectangle it
  // shows, and the upper left corner of its legend.
  struct PictureLayout {
    CRect area;
    CPoint legend;
  };
  PictureLayout LayOutPicture();
  // White pixels (of the window) kept around each text in a picture.
  static constexpr int kPictureTextMargin = 2;

  // Chooses the model to fit and draw (ID_MODEL_NONE .. ID_MODEL_BEST),
  // fits it to every property and repaints the drawing.
  void SetModel(UINT nModel);
  UINT GetModel() const { return m_nModel; }
  // The fits of the chosen model, one per property in column order (series
  // list entries 1 on); empty while the model is None.
  const std::vector<PropertyFit>& GetFits() const { return m_fits; }
  // The points of the run that made the result, one set per property in
  // column order, for checking the fits by cross-validation; without them
  // (a result of an earlier session) the checks say so.
  void SetRunPoints(std::shared_ptr<const RunPoints> points);
  // Why the fits cannot be checked, instead of the points.
  void SetUncheckedReason(const CString& reason) { m_strUnchecked = reason; }
  // The result as the run made it, before its file rounded it, the run's
  // lag parameters and the coordinate reference system of its points (a GIS
  // layer's WKT; empty: none): the fits are then made to its numbers (the
  // Model Parameters window says so), and with the run's points "Kriging
  // Map..." kriges them. Taken only when it has the file's classes and
  // properties (a file that another run replaced since keeps the file's
  // numbers).
  void SetRunResult(std::shared_ptr<const Semivariogram> result, const LagParameters& lags,
                    const std::string& crs = {});
  // Whether the fits are made to the run's own numbers.
  bool FitsTheRun() const { return m_runResult != nullptr; }

  double m_dYMin = 0.0;  // the vertical range of the relative columns
  double m_dYMax = 0.0;
  CListBox m_listItems;   // control 1025
  CString m_strInterval;  // control 1051
  CString m_strMax;       // control 1004
  int m_nEdit1 = 0;       // hidden edit 1022
  int m_nEdit2 = 0;       // hidden edit 1054
  int m_nEdit3 = 0;       // hidden edit 1057
  ResultTable m_data;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void PostNcDestroy() override;
  BOOL OnInitDialog() override;

  afx_msg void OnPaint();
  afx_msg void OnClose();
  afx_msg void OnSelChangeItems();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  // A right click offers "Save Picture...", the "Fit Model" submenu (the
  // chosen model checked) and "Model Parameters..." (while a model is
  // chosen).
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  // Asks for a picture's path in a save dialog, which suggests the result
  // file's name with ".png" beside it, and writes the picture there; a name
  // with an ending of no format is refused with the list of formats.
  afx_msg void OnSavePicture();
  afx_msg void OnModelNone() { SetModel(ID_MODEL_NONE); }
  afx_msg void OnModelSpherical() { SetModel(ID_MODEL_SPHERICAL); }
  afx_msg void OnModelExponential() { SetModel(ID_MODEL_EXPONENTIAL); }
  afx_msg void OnModelGaussian() { SetModel(ID_MODEL_GAUSSIAN); }
  afx_msg void OnModelBest() { SetModel(ID_MODEL_BEST); }
  // Shows the fitted parameters in the model parameters dialog.
  afx_msg void OnModelParameters();
  // Opens the kriging map window over the run's points, for the first
  // property selected in the series list (else the first), each property's
  // field filled in with its fit of the chosen model.
  afx_msg void OnKrigingMap();

  DECLARE_MESSAGE_MAP()

 private:
  // The curves of the fitted models of the selected properties, on a finer
  // logical box of the plot area than the marks.
  void DrawModelCurves(CDC* pDC);
  void InvalidateDrawing();
  // Control nID's rectangle in client coordinates.
  CRect ClientRectOf(int nID) const;
  // Where DrawLabels puts its texts, in client pixels.
  std::vector<CTextBoundsDC::Text> DrawnTexts();
  // Moves the side title's strip off the series list and widens the window
  // until every text of the drawing shows whole.
  void MakeRoomForTexts();
  // "Kriging Map..." has the run's points and lag parameters to krige.
  bool CanKrige() const;

  // The text regions' rectangles as the window opened (after
  // MakeRoomForTexts), for SetTextMapping. Empty before.
  std::map<int, CRect> m_openedRects;

  UINT m_nModel = ID_MODEL_NONE;
  std::vector<PropertyFit> m_fits;
  CString m_strResultPath;  // the file LoadResult read
  std::shared_ptr<const RunPoints> m_runPoints;
  CString m_strUnchecked = "needs a run since Dalk started";
  std::shared_ptr<const Semivariogram> m_runResult;
  LagParameters m_runLags;
  std::string m_runCrs;
};
