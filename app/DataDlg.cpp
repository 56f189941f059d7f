#include "app/DataDlg.h"

#include <cstdint>
#include <vector>

#include "analysis/input/CoordinateRange.h"
#include "app/DataDlgTemplate.h"
#include "app/Resource.h"
#include "core/LoadNotesMessage.h"
#include "platform/ui/DataExchange.h"

namespace {

// The notes of the table's load as the dialog shows them, one paragraph
// each.
CString NotesText(const CDataFile& table) {
  CString text;
  for (const CString& note : LoadNoteTexts(table.GetLoadNotes())) {
    if (!text.IsEmpty()) text += '\n';
    text += note;
  }
  return text;
}

// The footer for the table: its layer and system, and room for its notes.
// The lines are counted for the narrowest text the notes' width holds, so
// that the words that wrap never leave the last line without room.
DataDlgFooter FooterOf(const CDataFile& table) {
  constexpr int kCharsPerLine = 34;
  DataDlgFooter footer;
  footer.layer = !table.GetLayerName().IsEmpty();
  for (const CString& note : LoadNoteTexts(table.GetLoadNotes())) {
    footer.noteLines += (note.GetLength() + kCharsPerLine - 1) / kCharsPerLine;
  }
  return footer;
}

}  // namespace

CDataDlg::CDataDlg(CWnd* pParent, CDataFile* pDataFile)
    : CDialog(DataDlgTemplateWithFooter(FooterOf(*pDataFile)), pParent),
      m_pDataFile(pDataFile),
      m_nCoordRadio(-1) {}

CDataDlg::~CDataDlg() = default;

void CDataDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PROPERTIES, m_lstProperties);
  DDX_Control(pDX, IDC_X_COL, m_cmbXCol);
  DDX_Control(pDX, IDC_Y_COL, m_cmbYCol);
  // Only the first button of the group is named. The member holds the checked button's position in
  // the group, which follows from the template's control order and WS_GROUP flags.
  DDX_Radio(pDX, IDC_RADIO_XY, m_nCoordRadio);
  DDX_Text(pDX, IDC_Y_MIN, m_strYMin);
  DDX_Text(pDX, IDC_FILE_TITLE, m_strFileTitle);
  DDX_Text(pDX, IDC_X_MIN, m_strXMin);
  DDX_Text(pDX, IDC_POINTS, m_strPoints);
  DDX_Text(pDX, IDC_COLUMNS, m_strColumns);
  DDX_Text(pDX, IDC_X_MAX, m_strXMax);
  DDX_Text(pDX, IDC_Y_MAX, m_strYMax);
}

BEGIN_MESSAGE_MAP(CDataDlg, CDialog)
ON_BN_CLICKED(IDC_RADIO_XY, &CDataDlg::OnCoordType)
ON_BN_CLICKED(IDC_OK_BUTTON, &CDataDlg::OnOkButton)
ON_CBN_SELCHANGE(IDC_Y_COL, &CDataDlg::OnSelChangeYCol)
ON_CBN_SELCHANGE(IDC_X_COL, &CDataDlg::OnSelChangeXCol)
ON_BN_CLICKED(IDC_RADIO_LONLAT, &CDataDlg::OnCoordType)
END_MESSAGE_MAP()

BOOL CDataDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  m_nCoordRadio = m_pDataFile->GetCoordType();
  SetCoordLabels(m_nCoordRadio);
  m_strFileTitle = m_pDataFile->GetFileTitle();
  const int x = m_pDataFile->GetXCol();
  const int y = m_pDataFile->GetYCol();
  m_strYMin.Format("%f", m_pDataFile->GetMin(y));
  m_strXMin.Format("%f", m_pDataFile->GetMin(x));
  m_strYMax.Format("%f", m_pDataFile->GetMax(y));
  m_strXMax.Format("%f", m_pDataFile->GetMax(x));
  m_strColumns.Format("%d", m_pDataFile->GetCols());
  m_strPoints.Format("%d", m_pDataFile->GetRows());
  UpdateData(FALSE);

  // No list is sorted, so item c of each list is column c.
  for (int c = 0; c < m_pDataFile->GetCols(); c++) {
    const CString strName = m_pDataFile->GetName(c);
    CString strItem;
    strItem.Format("%s(%6.6f)", strName.GetString(), m_pDataFile->GetValue(0, c));
    // A column with cells that hold no number says how many, and does not
    // show a missing first cell as a value.
    if (const int nMissing = m_pDataFile->GetMissingCount(c); nMissing > 0) {
      if (m_pDataFile->IsMissing(0, c)) strItem.Format("%s(no number)", strName.GetString());
      CString strMissing;
      strMissing.Format(" %d missing", nMissing);
      strItem += strMissing;
    }
    m_cmbXCol.InsertString(c, strName);
    m_cmbYCol.InsertString(c, strName);
    m_lstProperties.InsertString(c, strItem);
  }
  m_cmbXCol.SetCurSel(x);
  m_cmbYCol.SetCurSel(y);
  for (int c = 0; c < m_pDataFile->GetCols(); c++) {
    if (m_pDataFile->GetSelect(c) == CDataFile::kChosen) m_lstProperties.SetSel(c, TRUE);
  }
  if (CWnd* pLayer = GetDlgItem(IDC_LAYER_NAME)) {
    pLayer->SetWindowText(m_pDataFile->GetLayerName());
    const CoordinateSystem& system = m_pDataFile->GetCoordinateSystem();
    GetDlgItem(IDC_CRS_NAME)->SetWindowText(system.empty() ? "none" : system.name.c_str());
  }
  if (CWnd* pNotes = GetDlgItem(IDC_LOAD_NOTES)) pNotes->SetWindowText(NotesText(*m_pDataFile));
  UpdateDegreesNote();
  return TRUE;
}

void CDataDlg::UpdateDegreesNote() {
  NonDegreesCell cell;
  if (m_nCoordRadio == CDataFile::kLonLat) {
    cell = FindNonDegrees(*m_pDataFile, m_cmbXCol.GetCurSel(), m_cmbYCol.GetCurSel());
  }
  CWnd* pNote = GetDlgItem(IDC_NOT_DEGREES);
  if (cell.Any()) {
    CString note;
    note.Format("Column %s holds %g on line %lld: not degrees. For metres, choose x,y.",
                m_pDataFile->GetName(cell.column).GetString(), cell.value,
                static_cast<long long>(cell.line));
    pNote->SetWindowText(note);
  }
  if (cell.Any() == m_bDegreesNoteShown) return;
  m_bDegreesNoteShown = cell.Any();

  // The controls under the note move down by its height, and the dialog
  // grows by it; back again once it goes.
  CRect noteRect;
  pNote->GetWindowRect(&noteRect);
  const int shift = m_bDegreesNoteShown ? noteRect.Height() : -noteRect.Height();
  for (int id : {IDC_X_COL_LABEL, IDC_X_COL, IDC_Y_COL_LABEL, IDC_Y_COL, IDC_OK_BUTTON,
                 IDC_LAYER_LABEL, IDC_LAYER_NAME, IDC_CRS_LABEL, IDC_CRS_NAME, IDC_LOAD_NOTES}) {
    CWnd* pControl = GetDlgItem(id);
    if (pControl == nullptr) continue;  // a footer this table does not have
    CRect rect;
    pControl->GetWindowRect(&rect);
    ScreenToClient(&rect);
    rect.top += shift;
    rect.bottom += shift;
    pControl->MoveWindow(&rect);
  }
  CRect window;
  GetWindowRect(&window);
  window.bottom += shift;
  MoveWindow(&window);
  pNote->ShowWindow(m_bDegreesNoteShown ? SW_SHOW : SW_HIDE);
}

void CDataDlg::SetCoordLabels(int type) {
  if (type == 0) {
    GetDlgItem(IDC_X_COL_LABEL)->SetWindowText("X:");
    GetDlgItem(IDC_Y_COL_LABEL)->SetWindowText("Y:");
  } else if (type == 1) {
    GetDlgItem(IDC_X_COL_LABEL)->SetWindowText("Longitude:");
    GetDlgItem(IDC_Y_COL_LABEL)->SetWindowText("Latitude:");
  }
}

void CDataDlg::OnCoordType() {
  UpdateData(TRUE);
  SetCoordLabels(m_nCoordRadio);
  UpdateDegreesNote();
}

void CDataDlg::OnSelChangeXCol() {
  const int s = m_cmbXCol.GetCurSel();
  m_strXMin.Format("%f", m_pDataFile->GetMin(s));
  m_strXMax.Format("%f", m_pDataFile->GetMax(s));
  // This rewrites the radio buttons too. They keep the user's choice because OnCoordType has
  // already read each click into m_nCoordRadio.
  UpdateData(FALSE);
  UpdateDegreesNote();
}

void CDataDlg::OnSelChangeYCol() {
  const int s = m_cmbYCol.GetCurSel();
  m_strYMin.Format("%f", m_pDataFile->GetMin(s));
  m_strYMax.Format("%f", m_pDataFile->GetMax(s));
  UpdateData(FALSE);
  UpdateDegreesNote();
}

void CDataDlg::OnOkButton() {
  // The coordinate settings are stored even when the selection is refused
  // below and the user then leaves with Escape.
  m_pDataFile->SetCoordType(static_cast<int16_t>(m_nCoordRadio));
  m_pDataFile->SetCoordCols(static_cast<int16_t>(m_cmbXCol.GetCurSel()),
                            static_cast<int16_t>(m_cmbYCol.GetCurSel()));

  const int n = m_lstProperties.GetSelCount();
  if (n == 0) {
    MessageBox("Please at least choose one property.");
    return;
  }
  // Flags are cleared only once an empty selection has been refused, so a refusal keeps the old
  // ones. Clearing first also drops deselected columns: with items 2 and 4 of five selected, the
  // flags end as 0, 0, 1, 0, 1.
  for (int c = 0; c < m_pDataFile->GetCols(); c++) m_pDataFile->SetSelect(c, CDataFile::kNotChosen);
  std::vector<int> selected(static_cast<size_t>(n));
  const int count = m_lstProperties.GetSelItems(n, selected.data());
  for (int i = 0; i < count; i++)
    m_pDataFile->SetSelect(selected[static_cast<size_t>(i)], CDataFile::kChosen);

  CDialog::OnOK();
}
