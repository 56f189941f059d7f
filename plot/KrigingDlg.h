// CKrigingDlg: the kriging map window (template 109, "Kriging Map"), a
// modeless, resizable window that kriges one of a run's properties at a
// time (a chooser of the run's properties) onto a grid over the points'
// extent: with the model typed (empty: the property's best fit, filled in
// once kriged), the kind (ordinary; simple with a mean; universal on x and
// y), the neighbourhood (N nearest, search radius, minimum, per quadrant)
// and the cell size. It shows the prediction or the kriging variance (a
// switch) in a perceptually uniform colour scale with its colour bar, North
// up, on axes in the data's units with ticks at round numbers, the data
// points over it, and what kriging did under it. Krige (or Enter in a
// field) computes the map in the background, with the progress dialog and
// Cancel of a run; Save GeoTIFF... writes the GeoTIFF dalk-batch --krige
// writes for the grid, Save Picture... the drawing as a picture (PNG, JPEG,
// BMP or TIFF at 3x) or a PDF document that looks as the window does. Only
// Escape, Close and the close box close it. The window lives on the heap
// and deletes itself once its window is destroyed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analysis/input/LagParameters.h"
#include "analysis/input/RunPoints.h"
#include "analysis/kriging/KrigingRaster.h"
#include "analysis/kriging/KrigingTargets.h"
#include "platform/base/CString.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "plot/KrigingWindowRequest.h"

class CDC;

// What the window shows: one property kriged, as the run made it.
struct KrigingView {
  int property = -1;  // into the run's properties; -1 until a map is kriged
  CString name;
  std::string model;  // the model it was kriged with, in the model notation
  KrigingKind kind = KrigingKind::kOrdinary;
  KrigingRaster raster;            // its one property's cells
  std::vector<std::string> notes;  // KrigingNotes of the run
  // The property's points with a number, in the data's coordinates.
  std::vector<double> pointX, pointY;
};

class CKrigingDlg : public CDialog {
 public:
  enum { IDD = 109 };

  // The points of a run (checked as a run checks them) and its lag
  // parameters, for the semivariogram the best fit of a property takes.
  CKrigingDlg(std::shared_ptr<const RunPoints> points, const LagParameters& lags,
              CWnd* pParent = nullptr);

  // A file beside which, and after which, Save GeoTIFF... and Save
  // Picture... name theirs (the point file, or the result); none by default.
  void SetPointFile(const CString& strPath) { m_strPointFile = strPath; }
  // The coordinate reference system of the points (a GIS layer's WKT, or
  // any definition GDAL accepts) for the GeoTIFF; empty, the default:
  // EPSG:4326 for longitude/latitude, none for planar data.
  void SetCoordinateSystem(const std::string& definition) { m_strCrs = definition; }
  // The model each property's field starts with, one per property in the
  // model notation (a plot window's fits); empty: the best fit. Call
  // before Create.
  void SetModels(std::vector<CString> models);
  // The property chosen, an index into the run's properties: its model in
  // the model field, its mean in the mean field.
  void SetProperty(int nProperty);
  int GetProperty() const { return m_nProperty; }

  // Kriges the chosen property with the fields' settings on a worker thread,
  // with the progress dialog and Cancel of a run, and shows it. A field
  // that holds what it does not take is told and gets the focus; a
  // cancelled run says "The run was cancelled.", a refused one why; the
  // window then shows what it showed before. Call after Create.
  enum class ComputeOutcome { kShown, kCancelled, kRefused };
  ComputeOutcome Compute();

  const KrigingView& GetView() const { return m_view; }
  // The switch: the kriging variance shown instead of the prediction.
  bool ShowsVariance() const { return m_nShown == 1; }
  void SetShowVariance(bool bVariance);

  // The names Save GeoTIFF... and Save Picture... suggest:
  // POINTFILE-PROPERTY-krige.tif and .png beside the point file
  // (PROPERTY-krige.tif without one), characters no file name may hold
  // replaced by '_'.
  CString GeoTiffName() const;
  CString PictureName() const;

  // The map in client pixels of `area`, laid out from the sizes of its texts
  // (CDC::GetTextExtent): the title, the cells of the shown value (blank
  // where there is no estimate), the frame, the axes, the data points and
  // the colour bar with its scale.
  void DrawMap(CDC* pDC, const CRect& area) const;
  // Writes the drawing in the format the path's ending asks for (see
  // PictureFile.h). False for another ending or when the file cannot be
  // written.
  bool SavePicture(const CString& strPath);
  static constexpr int kPictureScale = 3;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void PostNcDestroy() override;
  // Enter kriges in a field and clicks a focused Krige, Save GeoTIFF... or
  // Save Picture... button; it never closes the window.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  afx_msg void OnPaint();
  afx_msg void OnSelChangeProperty();
  afx_msg void OnSelChangeKind();
  afx_msg void OnKrige();
  afx_msg void OnShowPrediction();
  afx_msg void OnShowVariance();
  afx_msg void OnSaveGeoTiff();
  afx_msg void OnSavePicture();
  afx_msg void OnClose();

  DECLARE_MESSAGE_MAP()

 private:
  CRect ClientRectOf(int nID) const;
  void InvalidateAll();
  // The fields as texts for ReadKrigingFields.
  KrigingFieldTexts FieldTexts() const;
  // The name of a file for the shown property with `ending`.
  CString FileName(const char* ending) const;
  void EnableActions();

  std::shared_ptr<const RunPoints> m_points;
  LagParameters m_lags;
  TargetFrame m_frame;
  CString m_strPointFile;
  std::string m_strCrs;
  std::vector<CString> m_models;  // per property, what its model field holds
  int m_nProperty = 0;
  KrigingView m_view;
  int m_nShown = 0;  // the switch: 0 prediction, 1 variance

  CComboBox m_comboProperty;  // control 1090
  CComboBox m_comboKind;      // control 1092
  CString m_strModel;         // control 1091
  CString m_strMean;          // control 1093
  CString m_strNearest;       // control 1094
  CString m_strRadius;        // control 1095
  CString m_strMinimum;       // control 1096
  CString m_strQuadrant;      // control 1097
  CString m_strCell;          // control 1098
};
