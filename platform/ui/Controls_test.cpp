// Controls, files, resources.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/ui/Clipboard.h"
#include "platform/ui/File.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/GdiObjects.h"
#include "platform/ui/Icon.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Resources.h"
#include "platform/ui/RichEditCtrl.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/testing/ControlState.h"
#include "platform/ui/testing/SampleDialog.h"

namespace {

using Log = std::vector<std::string>;

using ControlsTest = SampleDialogTest;

TEST_F(ControlsTest, DropDownListSelectsOnlyWhenAsked) {
  CComboBox& combo = dlg.m_cmbColumn;
  for (const char* name : {"x", "y", "depth"}) combo.AddString(name);  // not sorted
  EXPECT_EQ(combo.GetCount(), 3);
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);
  EXPECT_EQ(combo.SetCurSel(2), 2);
  // An index past the last entry also drops the selection of entry 2 made just before.
  EXPECT_EQ(combo.SetCurSel(3), CB_ERR);
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);
  // Starts from entry 0, so that the Down key below has a next entry to reach.
  combo.SetCurSel(0);
  CString text;
  EXPECT_EQ(combo.GetLBText(2, text), 5);
  EXPECT_EQ(text, "depth");
  EXPECT_EQ(dlg.log, Log{});  // changes from code send nothing

  combo.GetWidget()->setFocus();
  // Cleared after taking the focus, so that the log holds only what the key causes.
  dlg.log.clear();
  QTest::keyClick(combo.GetWidget(), Qt::Key_Down);  // the user picks the next entry
  EXPECT_EQ(combo.GetCurSel(), 1);
  // The dialog sees the key (40 is Down) before the combo box acts on it and reports the new
  // selection.
  EXPECT_EQ(dlg.log, (Log{"key 40", "selchange 1023"}));
}

TEST_F(ControlsTest, SortedEditableComboKeepsAlphabeticalOrder) {
  DialogTemplate tmpl;
  tmpl.cx = 100;
  tmpl.cy = 50;
  tmpl.controls = {{1052, ControlKind::kComboBox, "", 5, 5, 90, 36,
                    WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_SORT}};
  CDialog viewer(tmpl);
  ASSERT_TRUE(viewer.Create(tmpl));
  auto* combo = static_cast<CComboBox*>(viewer.GetDlgItem(1052));
  // Each of the three entries sorts before those already there, so each lands at 0: wells.svg
  // before wells.txt, then b.txt before both. The order ends as b.txt, wells.svg, wells.txt.
  EXPECT_EQ(combo->AddString("C:\\data\\wells.txt"), 0);
  EXPECT_EQ(combo->AddString("C:\\data\\wells.svg"), 0);
  EXPECT_EQ(combo->AddString("c:\\data\\b.txt"), 0);  // case does not count
  CString second;
  combo->GetLBText(2, second);
  EXPECT_EQ(second, "C:\\data\\wells.txt");
  // Sorted, "A" would come first; it goes to the end at index 3 instead.
  EXPECT_EQ(combo->InsertString(-1, "A"), 3);  // InsertString never sorts
  // Adding entries selects none of them.
  EXPECT_EQ(combo->GetCurSel(), CB_ERR);
  combo->SetCurSel(1);
  CString shown;
  combo->GetWindowText(shown);
  EXPECT_EQ(shown, "C:\\data\\wells.svg");
}

// Each click flips the entry it hits and leaves the others alone, and each flip, on or off, sends
// one notification.
TEST_F(ControlsTest, MultipleSelectionListTogglesOnClick) {
  CListBox& list = dlg.m_lstItems;
  for (int i = 0; i < 3; ++i) list.InsertString(i, ("FIELD" + std::to_string(i)).c_str());
  auto* view = qobject_cast<QListWidget*>(list.GetWidget());
  view->setFocus();
  dlg.log.clear();
  // Clicks go to the viewport, because visualItemRect gives its rectangle in viewport coordinates.
  auto click = [&](int row) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualItemRect(view->item(row)).center());
  };
  click(1);
  EXPECT_EQ(list.GetSel(1), 1);
  click(1);
  EXPECT_EQ(list.GetSel(1), 0);
  click(2);
  click(0);
  // Four clicks, on rows 1, 1, 2 and 0, make four notifications; the one that deselected row 1
  // counts too.
  EXPECT_EQ(dlg.log, Log(4, "selchange 1025"));
  EXPECT_EQ(list.GetSelCount(), 2);
  int items[3] = {-1, -1, -1};
  // The indices come in list order, 0 then 2, although row 2 was clicked first. Only the two
  // selected ones are written.
  EXPECT_EQ(list.GetSelItems(3, items), 2);
  EXPECT_EQ(items[0], 0);
  EXPECT_EQ(items[1], 2);

  // Index -1 stands for all entries.
  list.SetSel(-1, FALSE);  // from code: no notification
  list.SetSel(1, TRUE);
  EXPECT_EQ(list.GetSelCount(), 1);
  EXPECT_EQ(dlg.log.size(), 4u);
  EXPECT_EQ(list.GetSel(7), LB_ERR);
  EXPECT_EQ(view->item(2)->text(), "FIELD2");
}

// A file in the temporary directory that holds the given bytes as long as the object lives. Its
// name contains the object's address, so two objects alive at the same time, as in the stream
// test, get different files.
class TempFile {
 public:
  explicit TempFile(const std::string& bytes)
      : path_(std::filesystem::temp_directory_path() /
               ("dalk_ui_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".txt")) {
    // Binary mode keeps "\r\n" as written. The unnamed stream closes at the end of this statement,
    // so the bytes are in the file before anyone opens it by its path.
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~TempFile() { std::filesystem::remove(path_); }
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Stream callback for StreamIn: the cookie carries a pointer to an open CFile, which must stay
// open until StreamIn returns. Returning 0 reports success; at the end of the file *read becomes
// 0, which tells the stream that no more follows.
DWORD ReadFromFile(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* read) {
  // Small reads, so that the stream takes several calls.
  *read = static_cast<LONG>(reinterpret_cast<CFile*>(cookie)->Read(buffer, std::min(count, 3L)));
  return 0;
}

// Streams two files in turn to show that the second replaces the first, then checks the returned
// count, the line breaks and a failing callback.
TEST(RichEditCtrl, StreamInReplacesTheTextWithTheFileBytes) {
  DialogTemplate tmpl;
  tmpl.cx = 100;
  tmpl.cy = 60;
  tmpl.controls = {{1017, ControlKind::kRichEdit, "", 5, 5, 90, 50,
                    WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_MULTILINE | ES_READONLY}};
  CDialog viewer(tmpl);
  ASSERT_TRUE(viewer.Create(tmpl));
  auto* text = static_cast<CRichEditCtrl*>(viewer.GetDlgItem(1017));
  // With reads of 3 bytes the second "\r\n" is split: its "\r" is byte 8, the last of the third
  // read, and its "\n" is byte 9, the first of the fourth. The control must still make one line
  // break of the pair.
  TempFile first("x\ty\r\n1\t2\r\n3\t4 with a long line\n");
  TempFile second("only\n");

  for (const TempFile* file : {&first, &second}) {
    CFile input;
    ASSERT_TRUE(input.Open(file->Path().c_str(), CFile::modeRead));
    EDITSTREAM stream;
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&input);
    stream.pfnCallback = ReadFromFile;
    text->StreamIn(SF_TEXT, stream);
    input.Close();
  }
  EXPECT_EQ(text->GetText(), "only\n");

  CFile input;
  ASSERT_TRUE(input.Open(first.Path().c_str(), CFile::modeRead));
  EDITSTREAM stream;
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&input);
  stream.pfnCallback = ReadFromFile;
  // The result counts the bytes taken from the callback, 5 + 5 + 21 = 31, while the text below has
  // 29 characters because both "\r" are gone.
  EXPECT_EQ(text->StreamIn(SF_TEXT, stream), 31);
  EXPECT_EQ(text->GetText(), "x\ty\n1\t2\n3\t4 with a long line\n");
  EXPECT_EQ(stream.dwError, 0u);

  // A callback that fails ends the stream with what came before.
  stream.pfnCallback = [](DWORD_PTR, LPBYTE buffer, LONG, LONG* read) -> DWORD {
    // The count has to outlast the single call: the first call delivers one byte, the second fails
    // with code 5.
    static int calls = 0;
    if (++calls > 1) return 5;
    buffer[0] = 'a';
    *read = 1;
    return 0;
  };
  // The byte from before the failure is counted and kept, and the callback's code comes back in
  // dwError.
  EXPECT_EQ(text->StreamIn(SF_TEXT, stream), 1);
  EXPECT_EQ(stream.dwError, 5u);
  EXPECT_EQ(text->GetText(), "a");
}

TEST(File, OpensOnlyReadableFiles) {
  CFile file;
  EXPECT_FALSE(file.Open("/nonexistent/dalk.txt", CFile::modeRead));
  // A directory exists but is refused as well. The same CFile can be opened after both failures.
  EXPECT_FALSE(file.Open(std::filesystem::temp_directory_path().c_str(), CFile::modeRead));
  TempFile data("12345");
  ASSERT_TRUE(file.Open(data.Path().c_str(), CFile::modeRead));
  char buffer[4];
  // Five bytes read in fours give 4, then 1, then 0 at the end of the file.
  EXPECT_EQ(file.Read(buffer, 4), 4u);
  EXPECT_EQ(file.Read(buffer, 4), 1u);
  EXPECT_EQ(file.Read(buffer, 4), 0u);
}

// Tells by its colour which picture an icon shows at a size; for size 16 it reads pixel (8, 8).
// The icon must not be null, since it is dereferenced here.
QRgb CentrePixel(HICON icon, int size) {
  return icon->icon.pixmap(size, size).toImage().pixel(size / 2, size / 2);
}

TEST(Resources, IconsLoadAtTheirSizes) {
  HICON big = LoadIconImage(902, 32, 32);
  HICON small = LoadIconImage(902, 16, 16);
  HICON scaled = LoadIconImage(901, 16, 16);
  // Stops here if an icon is missing, as the checks below dereference all three.
  ASSERT_TRUE(big && small && scaled);
  EXPECT_EQ(CentrePixel(big, 32), qRgb(0, 0, 255));
  EXPECT_EQ(CentrePixel(small, 16), qRgb(0, 255, 0));  // its own 16 x 16 picture
  EXPECT_EQ(scaled->icon.pixmap(16, 16).size(), QSize(16, 16));
  EXPECT_EQ(CentrePixel(scaled, 16), qRgb(255, 0, 0));
  // The same id and size give the same handle, so handles can be compared as pointers.
  EXPECT_EQ(LoadIconImage(902, 16, 16), small);  // cached
  EXPECT_EQ(LoadIconImage(999, 16, 16), nullptr);
  EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
  EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);

  CWinApp app;
  // LoadIcon takes the standard 32 x 32 size and shares the handle loaded above.
  EXPECT_EQ(app.LoadIcon(902), big);
}

TEST_F(ControlsTest, IconButtonsShowTheirIcon) {
  HICON icon = LoadIconImage(902, 16, 16);
  // SetIcon returns the icon it replaces, and a new button has none.
  EXPECT_EQ(dlg.m_btnGo.SetIcon(icon), nullptr);
  EXPECT_EQ(dlg.m_btnGo.GetIcon(), icon);
  auto* button = qobject_cast<QPushButton*>(dlg.m_btnGo.GetWidget());
  EXPECT_EQ(button->iconSize(), QSize(16, 16));
  // FALSE sets the small icon only; the big one, which WM_QUERYDRAGICON asks for, stays unset.
  dlg.SetIcon(icon, FALSE);
  EXPECT_EQ(dlg.GetIcon(FALSE), icon);
  EXPECT_EQ(reinterpret_cast<HICON>(dlg.SendMessage(WM_QUERYDRAGICON)), nullptr);  // no big icon
}

TEST(WaitCursor, ShowsTheBusyCursorForItsLifetime) {
  {
    // The inner block ends the object's life, so that the check after it sees the cursor put back.
    CWaitCursor wait;
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Resources, StringTable) {
  AfxRegisterString(101, "&About Dalk...");
  CString text;
  EXPECT_TRUE(AfxLoadString(101, text));
  EXPECT_EQ(text, "&About Dalk...");
  // The string still holds the text of 101 here, so the next check shows that a failed load
  // empties it.
  EXPECT_FALSE(AfxLoadString(102, text));
  EXPECT_TRUE(text.IsEmpty());
}

}  // namespace

namespace {

// The colours of the swatch an entry shows, and how many pixels have each.
std::map<QRgb, int> SwatchColours(const QListWidget& view, int row) {
  std::map<QRgb, int> colours;
  const QImage image = view.item(row)->icon().pixmap(view.iconSize()).toImage();
  for (int y = 0; y < image.height(); ++y) {
    // Alpha is forced to opaque so that the keys equal qRgb values, which have alpha 255.
    for (int x = 0; x < image.width(); ++x) ++colours[image.pixel(x, y) | 0xFF000000];
  }
  return colours;
}

}  // namespace

TEST_F(ControlsTest, ListEntriesShowTheSquareOfTheirBrush) {
  CListBox& list = dlg.m_lstItems;
  for (const char* name : {"Density", "Zn", "Pb"}) list.InsertString(-1, name);
  // Selected before the brushes are set, to show at the end that setting them leaves the selection
  // alone.
  list.SetSel(0, TRUE);
  CBrush hatch(HS_BDIAGONAL, RGB(0, 10, 0));
  CBrush red(RGB(192, 75, 3));
  // A brush that was never created is refused, and its entry stays without an icon.
  CBrush uncreated;
  EXPECT_EQ(list.SetItemBrush(0, hatch), 0);
  EXPECT_EQ(list.SetItemBrush(1, red), 0);
  // The list has entries 0 to 2, so 3 is out of range.
  EXPECT_EQ(list.SetItemBrush(3, red), LB_ERR);
  EXPECT_EQ(list.SetItemBrush(2, uncreated), LB_ERR);

  auto* view = qobject_cast<QListWidget*>(list.GetWidget());
  const std::map<QRgb, int> solid = SwatchColours(*view, 1);
  ASSERT_GT(view->iconSize().height(), 4);
  // Solid inside a black outline.
  EXPECT_EQ(solid.size(), 2u);
  // The size check above matters here: a square of 5 with a one-pixel outline has 9 pixels inside
  // and 16 black ones, and 9 > 8 holds; a square of 4 would have 4 against 12 / 2 = 6.
  EXPECT_GT(solid.at(qRgb(192, 75, 3)), solid.at(qRgb(0, 0, 0)) / 2);
  // Hatched: lines in the brush colour on white, inside the outline.
  const std::map<QRgb, int> hatched = SwatchColours(*view, 0);
  // A hatch pattern leaves white between its lines, so both colours must occur.
  EXPECT_TRUE(hatched.count(qRgb(0, 10, 0)) && hatched.count(qRgb(255, 255, 255)));
  EXPECT_TRUE(view->item(2)->icon().isNull());
  // Texts and selection as they were.
  EXPECT_EQ(view->item(1)->text(), "Zn");
  EXPECT_EQ(list.GetSelCount(), 1);
  EXPECT_EQ(list.GetSel(0), 1);
}

TEST_F(ControlsTest, ListControlHoldsATableUnderHeadings) {
  DialogTemplate tmpl;
  tmpl.cx = 200;
  tmpl.cy = 80;
  tmpl.controls = {{1060, ControlKind::kListView, "", 5, 5, 190, 70,
                    WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL}};
  CDialog table(tmpl);
  ASSERT_TRUE(table.Create(tmpl));
  auto* list = dynamic_cast<CListCtrl*>(table.GetDlgItem(1060));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->InsertColumn(0, "Property"), 0);
  EXPECT_EQ(list->InsertColumn(1, "Range", LVCFMT_RIGHT), 1);
  // Inserting at 1 pushes Range on to column 2, and the cells and alignment below count on that
  // order.
  EXPECT_EQ(list->InsertColumn(1, "Model"), 1);  // before Range
  EXPECT_EQ(list->InsertItem(0, "Zn"), 0);
  EXPECT_EQ(list->InsertItem(5, "pH"), 1);  // past the end: appended
  EXPECT_TRUE(list->SetItemText(0, 1, "spherical"));
  EXPECT_TRUE(list->SetItemText(0, 2, "366.5"));
  // Neither call adds anything: the columns are 0 to 2 and the rows 0 and 1, so column 3 and row 2
  // are refused.
  EXPECT_FALSE(list->SetItemText(0, 3, "x"));
  EXPECT_FALSE(list->SetItemText(2, 0, "x"));
  EXPECT_EQ(TableRows(*list), 2);
  EXPECT_EQ(TableText(*list, 0, 1), "spherical");
  EXPECT_EQ(TableText(*list, 1, 0), "pH");
  // A cell never set and a row that does not exist both read as empty text.
  EXPECT_EQ(TableText(*list, 1, 2), "");
  EXPECT_EQ(TableText(*list, 9, 0), "");

  auto* view = qobject_cast<QTreeWidget*>(list->GetWidget());
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->columnCount(), 3);
  EXPECT_EQ(view->headerItem()->text(1), "Model");
  EXPECT_EQ(view->headerItem()->text(2), "Range");
  // The right alignment given with Range has moved with it from column 1 to column 2.
  EXPECT_TRUE(view->topLevelItem(0)->textAlignment(2) & Qt::AlignRight);
  // Sized to its widest text.
  EXPECT_TRUE(list->SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER));
  // At least the text's width, since a cell may add margins around it.
  EXPECT_GE(view->columnWidth(1), view->fontMetrics().horizontalAdvance("spherical"));
  EXPECT_TRUE(list->SetColumnWidth(1, 30));
  EXPECT_EQ(view->columnWidth(1), 30);
  EXPECT_EQ(list->GetColumnWidth(1), 30);
  // A column that does not exist has width 0.
  EXPECT_EQ(list->GetColumnWidth(3), 0);
  // A cell's tip.
  EXPECT_TRUE(list->SetItemToolTip(1, 2, "no range: no fit"));
  EXPECT_EQ(view->topLevelItem(1)->toolTip(2), "no range: no fit");
  EXPECT_FALSE(list->SetItemToolTip(1, 3, "x"));
  EXPECT_FALSE(list->SetItemToolTip(2, 0, "x"));
}

TEST(ClipboardTest, TextGoesOntoTheClipboard) {
  ASSERT_TRUE(SetClipboardText("Property\tModel\nZn\tspherical\n"));
  // Read back through Qt, not the layer's own code; tabs and line breaks arrive unchanged.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Property\tModel\nZn\tspherical\n");
}
