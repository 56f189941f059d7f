// A sample dialog for the window layer's own tests: every kind of control,
// data exchange over float, int, string and radio fields with range checks,
// and handlers that log what they receive.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/testing/TestResponder.h"

// Control ids of the sample template.
enum SampleId : int {
  kBandEdit = 1003,      // float, 0 to 9999999827968
  kPathEdit = 1000,      // string
  kMaxEdit = 1004,       // float, 0 to 100000000376832
  kIntervalEdit = 1002,  // float, 0 to 9999999980506447872
  kStepsEdit = 1010,     // int, 0 to 2147483647
  kGoButton = 1005,
  kFirstRadio = 1028,
  kSecondRadio = 1029,
  kColumnCombo = 1023,
  kItemList = 1025,
  kHiddenButton = 1050,
  kLabel = 1051,
};

// Template 900: 200 x 150 dialog units, "MS Sans Serif" 8 pt, OK the
// default push button.
const DialogTemplate& SampleTemplate();

class CSampleDlg : public CDialog {
 public:
  explicit CSampleDlg(CWnd* pParent = nullptr) : CDialog(SampleTemplate(), pParent) {}
  ~CSampleDlg() override;

  float m_fBandWidth = 0;
  CString m_strPath;
  float m_fMaxDistance = 0;
  float m_fInterval = 0;
  int m_nSteps = 0;
  int m_nRadio = -1;
  CButton m_btnGo;
  CComboBox m_cmbColumn;
  CListBox m_lstItems;

  // What the handlers saw, e.g. "click 1005", "killfocus 1003", "key 13",
  // "selchange 1023", "paint", "close", "syscommand 16", "postncdestroy".
  std::vector<std::string> log;
  // Enter acts as Tab and Escape is swallowed, as in a main window.
  bool enterActsAsTab = false;
  // PostNcDestroy deletes the object; *deletedFlag becomes true then.
  bool selfDelete = false;
  bool* deletedFlag = nullptr;
  // Runs UpdateData(TRUE) from the kill-focus of the band width field.
  bool readOnKillFocus = false;

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void PostNcDestroy() override;

  afx_msg void OnGo() { log.push_back("click 1005"); }
  afx_msg void OnKillFocusBand();
  afx_msg void OnKillFocusSteps() { log.push_back("killfocus 1010"); }
  afx_msg void OnRadio() { log.push_back("click radio"); }
  afx_msg void OnSelChangeColumn() { log.push_back("selchange 1023"); }
  afx_msg void OnSelChangeItems() { log.push_back("selchange 1025"); }
  afx_msg void OnPaint() {
    log.push_back("paint");
    CWnd::OnPaint();
  }
  afx_msg void OnClose() {
    log.push_back("close");
    CWnd::OnClose();
  }
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};

// A fixture: the sample dialog created modeless, shown and active, its log
// empty, with a scripted responder.
class SampleDialogTest : public ::testing::Test {
 protected:
  void SetUp() override;

  QWidget* Widget(int id) const;

  TestResponder responder;
  CSampleDlg dlg;
};
