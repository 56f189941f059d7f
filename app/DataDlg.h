// CDataDlg: the data settings dialog (template 105). Shows a loaded point
// table's title, size and coordinate extremes (for a table read from a GIS
// file also its layer and coordinate system, and the notes of its load
// under everything else), and lets the user choose the coordinate type, the
// x and y columns and the properties to analyse. It
// keeps no settings of its own: it starts from the table's and writes the
// new ones into the table on OK. Escape and the close box leave the table
// as it was.
#pragma once

#include "core/DataFile.h"
#include "platform/base/CString.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"

class CDataDlg : public CDialog {
 public:
  // pDataFile is not owned and must outlive the dialog.
  CDataDlg(CWnd* pParent, CDataFile* pDataFile);
  ~CDataDlg() override;

  // Names the two column choices after a coordinate type: 0 "X:" and "Y:",
  // 1 "Longitude:" and "Latitude:"; any other type changes nothing.
  void SetCoordLabels(int type);

  CDataFile* m_pDataFile;
  CListBox m_lstProperties;  // 1025, item c is column c
  CComboBox m_cmbXCol;       // 1023, entry c is column c
  CComboBox m_cmbYCol;       // 1024, entry c is column c
  int m_nCoordRadio;         // 0 "x,y", 1 "Longitude,Latitude", -1 none
  CString m_strYMin;         // 1041
  CString m_strFileTitle;    // 1038
  CString m_strXMin;         // 1039
  CString m_strPoints;       // 1043
  CString m_strColumns;      // 1044
  CString m_strXMax;         // 1040
  CString m_strYMax;         // 1042

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  afx_msg void OnCoordType();
  // Shows the note under the coordinate type when longitude/latitude is
  // chosen and the chosen columns hold a point outside the degrees, and
  // hides it otherwise; the dialog grows by the note while it shows.
  void UpdateDegreesNote();
  afx_msg void OnOkButton();
  afx_msg void OnSelChangeYCol();
  afx_msg void OnSelChangeXCol();

  DECLARE_MESSAGE_MAP()

 private:
  bool m_bDegreesNoteShown = false;
};
