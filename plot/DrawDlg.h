// CDrawDlg: the plot window, a modeless dialog (template 106, "Dalk Plot")
// that shows one analysis result: the interval and maximum distance labels,
// the series list and the plot of the relative pair density and the
// relative semivariograms against distance. It keeps its own copy of the
// result, lives on the heap, hides when closed and deletes itself once its
// window is destroyed (at the latest with its owner).
#pragma once

#include "core/DataFile.h"
#include "platform/base/CString.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"

class CDC;

// The command of the plot window's context menu entry "Save Picture...".
constexpr UINT ID_SAVE_PICTURE = 32771;

class CDrawDlg : public CDialog {
 public:
  enum { IDD = 106 };

  // Template 106 (registered on first use); create the window with
  // Create(CDrawDlg::IDD, owner).
  explicit CDrawDlg(CWnd* pParent = nullptr);
  ~CDrawDlg() override;

  // Loads the result file into m_data and derives the labels, the series
  // list (entry 0 selected) and the vertical range; shows them. On a file
  // the loader refuses: the box "File Format Incorrect." and -1, nothing
  // changed. Call once, after Create.
  int LoadResult(CString strPath);

  // Maps a logical box nWidth x nHeight (y upward, origin at the lower left)
  // onto the client rectangle of control nID.
  void SetMapping(int nID, CDC* pDC, int nWidth, int nHeight);
  // Frame, grid (nXDiv x nYDiv), reference line, density bars and marks in
  // the plot area. Expects the defaults of a new surface.
  void DrawGraph(CDC* pDC, int nXDiv, int nYDiv);
  // Distance and value tick labels and the three titles.
  void DrawLabels(CDC* pDC, int nXDiv, int nYDiv);

  // Renders the drawing of a paint (DrawGraph, DrawLabels) on white into a
  // PNG file at strPath, cut to the redraw area and the bottom title strip.
  // False when the file cannot be written; an existing file is then kept.
  bool SavePicture(const CString& strPath);

  double m_dYMin = 0.0;  // the vertical range of the relative columns
  double m_dYMax = 0.0;
  CListBox m_listItems;   // control 1025
  CString m_strInterval;  // control 1051
  CString m_strMax;       // control 1004
  int m_nEdit1 = 0;       // hidden edit 1022
  int m_nEdit2 = 0;       // hidden edit 1054
  int m_nEdit3 = 0;       // hidden edit 1057
  CDataFile m_data;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void PostNcDestroy() override;
  BOOL OnInitDialog() override;

  afx_msg void OnPaint();
  afx_msg void OnClose();
  afx_msg void OnSelChangeItems();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  // A right click offers "Save Picture...".
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  // Asks for a PNG path in a save dialog and writes the picture there.
  afx_msg void OnSavePicture();

  DECLARE_MESSAGE_MAP()
};
