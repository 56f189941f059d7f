/*
 * Builds a dialog template in code and records what the dialog's handlers receive. The message map
 * routes notifications to handlers that append to log, the shared record tests read in order of
 * arrival. DoDataExchange ties the controls to the data members. The fixture creates the dialog,
 * shows it, waits until it is active and then empties the log, so a test sees just the entries it
 * causes.
 */
#include "platform/ui/testing/SampleDialog.h"

const DialogTemplate& SampleTemplate() {
  // Built on the first call and kept, so the returned reference stays valid for dialogs created
  // later.
  static const DialogTemplate tmpl = [] {
    constexpr DWORD kEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    DialogTemplate t;
    t.id = 900;
    t.caption = "Sample";
    t.cx = 200;
    t.cy = 150;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_CENTER;
    t.controls = {
        {kBandEdit, ControlKind::kEdit, "", 10, 10, 60, 12, kEdit | ES_NUMBER},
        {kPathEdit, ControlKind::kEdit, "", 10, 26, 100, 12, kEdit},
        {kMaxEdit, ControlKind::kEdit, "", 10, 42, 60, 12, kEdit | ES_NUMBER},
        {kIntervalEdit, ControlKind::kEdit, "", 10, 58, 60, 12, kEdit | ES_NUMBER},
        {kStepsEdit, ControlKind::kEdit, "", 10, 74, 60, 12, kEdit | ES_NUMBER},
        {kGoButton, ControlKind::kPushButton, "&Go!", 120, 10, 40, 14, WS_VISIBLE | WS_TABSTOP},
        {kFirstRadio, ControlKind::kRadioButton, "x,y", 120, 30, 60, 10, WS_VISIBLE | WS_GROUP},
        {kSecondRadio, ControlKind::kRadioButton, "Lon,Lat", 120, 42, 60, 10, WS_VISIBLE},
        {kColumnCombo, ControlKind::kComboBox, "", 120, 58, 60, 40,
         WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
        {kItemList, ControlKind::kListBox, "", 10, 92, 60, 50,
         WS_VISIBLE | WS_TABSTOP | WS_BORDER | LBS_MULTIPLESEL | LBS_NOTIFY},
        {IDC_STATIC, ControlKind::kGroupBox, "", 115, 25, 70, 30, WS_VISIBLE},
        {kHiddenButton, ControlKind::kPushButton, "", 80, 92, 30, 30,
         WS_DISABLED | WS_TABSTOP | BS_FLAT},
        {kLabel, ControlKind::kStatic, "", 80, 126, 40, 11, WS_VISIBLE | WS_BORDER | SS_RIGHT},
        {IDOK, ControlKind::kPushButton, "OK", 120, 128, 35, 14,
         WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {IDCANCEL, ControlKind::kPushButton, "Cancel", 160, 128, 35, 14, WS_VISIBLE | WS_TABSTOP},
    };
    return t;
  }();
  return tmpl;
}

BEGIN_MESSAGE_MAP(CSampleDlg, CDialog)
ON_WM_PAINT()
ON_WM_CLOSE()
ON_WM_SYSCOMMAND()
ON_BN_CLICKED(kGoButton, &CSampleDlg::OnGo)
ON_EN_KILLFOCUS(kBandEdit, &CSampleDlg::OnKillFocusBand)
ON_EN_KILLFOCUS(kStepsEdit, &CSampleDlg::OnKillFocusSteps)
ON_BN_CLICKED(kFirstRadio, &CSampleDlg::OnRadio)
ON_BN_CLICKED(kSecondRadio, &CSampleDlg::OnRadio)
ON_CBN_SELCHANGE(kColumnCombo, &CSampleDlg::OnSelChangeColumn)
ON_LBN_SELCHANGE(kItemList, &CSampleDlg::OnSelChangeItems)
END_MESSAGE_MAP()

CSampleDlg::~CSampleDlg() {
  if (deletedFlag != nullptr) *deletedFlag = true;
}

void CSampleDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kGoButton, m_btnGo);
  DDX_Control(pDX, kColumnCombo, m_cmbColumn);
  DDX_Control(pDX, kItemList, m_lstItems);
  DDX_Text(pDX, kBandEdit, m_fBandWidth);
  // A range check stands right after its own field's DDX_Text, since in MFC a failed check goes
  // back to the control exchanged last.
  DDV_MinMaxFloat(pDX, m_fBandWidth, 0.f, 1.e13f);
  DDX_Text(pDX, kPathEdit, m_strPath);
  DDX_Text(pDX, kMaxEdit, m_fMaxDistance);
  DDV_MinMaxFloat(pDX, m_fMaxDistance, 0.f, 1.e14f);
  DDX_Text(pDX, kIntervalEdit, m_fInterval);
  DDV_MinMaxFloat(pDX, m_fInterval, 0.f, 1.e19f);
  DDX_Text(pDX, kStepsEdit, m_nSteps);
  // The upper bound is the largest int, so this check can turn away negative numbers only.
  DDV_MinMaxInt(pDX, m_nSteps, 0, 2147483647);
  DDX_Radio(pDX, kFirstRadio, m_nRadio);
}

BOOL CSampleDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    // Logged before the swap below: with enterActsAsTab, Enter appears as key 13 although CDialog
    // is handed a Tab.
    log.push_back("key " + std::to_string(pMsg->wParam));
    if (enterActsAsTab && pMsg->wParam == VK_RETURN) pMsg->wParam = VK_TAB;
    if (enterActsAsTab && pMsg->wParam == VK_ESCAPE) return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void CSampleDlg::OnKillFocusBand() {
  log.push_back("killfocus 1003");
  if (readOnKillFocus) UpdateData(TRUE);
}

void CSampleDlg::OnSysCommand(UINT nID, LPARAM lParam) {
  // Logged ahead of the base call, so entries which that call brings about come after this one.
  log.push_back("syscommand " + std::to_string(nID));
  CDialog::OnSysCommand(nID, lParam);
}

void CSampleDlg::PostNcDestroy() {
  log.push_back("postncdestroy");
  CDialog::PostNcDestroy();
  // This must stay the last statement, as no member may be touched afterwards; with selfDelete set
  // the dialog has to come from new.
  if (selfDelete) delete this;
}

void SampleDialogTest::SetUp() {
  ASSERT_TRUE(dlg.Create(SampleTemplate()));
  EXPECT_FALSE(dlg.IsWindowVisible());  // the template is not WS_VISIBLE
  dlg.ShowWindow(SW_SHOWNORMAL);
  ASSERT_TRUE(WaitUntilActive(dlg));
  // Drops the entries made while the dialog was created and shown, such as paint.
  dlg.log.clear();
}

QWidget* SampleDialogTest::Widget(int id) const { return dlg.GetDlgItem(id)->GetWidget(); }
