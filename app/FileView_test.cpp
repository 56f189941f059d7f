/*
 * Runs the real viewer modally on files in a temporary folder and checks its list, its text and
 * the message boxes it raises. RunViewer hands the open dialog to a lambda, ChooseEntry drives the
 * combo box by key presses, and the fixture's responder collects the boxes. The last test needs no
 * dialog: it calls the stream callback directly, as the rich edit would.
 */
#include "app/FileView.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/File.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/testing/RunModal.h"
#include "platform/ui/testing/TestResponder.h"

namespace {

void WriteFile(const QString& path, const std::string& text) {
  // Binary mode writes the line ends exactly as given, which the tests of CR LF text and raw bytes
  // rely on.
  std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
  out << text;
}

std::string Text(CFileView& view) { return view.m_edtText.GetText().str(); }

std::vector<std::string> Entries(CFileView& view) {
  std::vector<std::string> entries;
  for (int i = 0; i < view.m_cmbFiles.GetCount(); ++i) {
    CString text;
    view.m_cmbFiles.GetLBText(i, text);
    entries.push_back(text.str());
  }
  return entries;
}

// Moves the combo's selection one entry up or down with the keyboard, as a
// user does, which notifies the viewer.
void ChooseEntry(CFileView& view, int index) {
  auto* combo = qobject_cast<QComboBox*>(view.m_cmbFiles.GetWidget());
  ASSERT_NE(combo, nullptr);
  combo->setFocus();
  while (combo->currentIndex() != index) {
    const int before = combo->currentIndex();
    QTest::keyClick(combo, index < before ? Qt::Key_Up : Qt::Key_Down);
    // A key press that moves nothing would make this loop endless, for example with an index past
    // the last entry, so the helper gives up here.
    ASSERT_NE(combo->currentIndex(), before);
  }
}

// Runs a viewer on `input` modally; `check` sees it while it shows.
void RunViewer(const QString& input, const std::function<void(CFileView&)>& check) {
  CFileView view(nullptr, CString(input.toStdString()));
  RunModal(view, check);
}

// The folder is new for each test, so a file that a test does not write is certain to be missing.
class FileViewTest : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
  TestResponder responder_;
};

}  // namespace

TEST_F(FileViewTest, ListsResultFirstAndOpensOnTheInput) {
  const std::string input = "X Y Cu\n1 2 3\n4 5 6\n";
  WriteFile(Path("wells.txt"), input);
  RunViewer(Path("wells.txt"), [&](CFileView& view) {
    EXPECT_EQ(Entries(view), (std::vector<std::string>{Path("wells.svg").toStdString(),
                                                       Path("wells.txt").toStdString()}));
    // Entry 1 of the sorted list is the input, although the result path was added after it.
    EXPECT_EQ(view.m_cmbFiles.GetCurSel(), 1);
    EXPECT_EQ(Text(view), input);
    CString caption;
    view.GetWindowText(caption);
    EXPECT_EQ(caption, "Notepad");
    EXPECT_EQ(view.m_strPath, Path("wells.svg").toStdString());
  });
  EXPECT_TRUE(responder_.boxes.empty());
}

// Only the input is written, so choosing entry 0, the result, fails to open.
TEST_F(FileViewTest, MissingResultKeepsTheTextShown) {
  const std::string input = "X Y Cu\n1 2 3\n";
  WriteFile(Path("wells.txt"), input);
  RunViewer(Path("wells.txt"), [&](CFileView& view) {
    ChooseEntry(view, 0);
    ASSERT_EQ(responder_.boxes.size(), 1u);
    EXPECT_EQ(responder_.boxes[0].text, "File Can Not Be Opened.");
    EXPECT_EQ(responder_.boxes[0].type, MB_OK);
    EXPECT_EQ(responder_.boxes[0].caption, AfxGetAppName());
    EXPECT_EQ(responder_.boxes[0].owner, &view);
    // The selection has moved to the result although the text below is still the input's.
    EXPECT_EQ(view.m_cmbFiles.GetCurSel(), 0);
    EXPECT_EQ(Text(view), input);
  });
}

TEST_F(FileViewTest, MissingInputShowsNothingAtFirst) {
  RunViewer(Path("gone.txt"), [&](CFileView& view) {
    // Exactly one box means that opening the dialog tries to load the file once, not twice.
    ASSERT_EQ(responder_.boxes.size(), 1u);
    EXPECT_EQ(responder_.boxes[0].text, "File Can Not Be Opened.");
    EXPECT_EQ(Text(view), "");
  });
}

TEST_F(FileViewTest, SwitchesBetweenTheTwoFiles) {
  const std::string input = "X Y V\n0 0 1\n";
  const std::string result = "Dis\tDensity\tV\tREL_Dis\tREL_V\t\n     0\t0\t0.00000000\t\n";
  WriteFile(Path("wells.txt"), input);
  WriteFile(Path("wells.svg"), result);
  RunViewer(Path("wells.txt"), [&](CFileView& view) {
    ChooseEntry(view, 0);
    EXPECT_EQ(Text(view), result);
    ChooseEntry(view, 1);
    EXPECT_EQ(Text(view), input);
  });
  EXPECT_TRUE(responder_.boxes.empty());
}

// The file holds 20000 lines ending in CR LF. The text read back from the control has LF alone, so
// the expected string is built beside the file's content with that one difference.
TEST_F(FileViewTest, LargeFileWithWindowsLineEndsIsShownWhole) {
  std::string crlf, shown;
  for (int i = 0; i < 20000; ++i) {
    const std::string line = std::to_string(i) + "\t" + std::to_string(i * 0.5) + "\t7";
    crlf += line + "\r\n";
    shown += line + "\n";
  }
  WriteFile(Path("big.txt"), crlf);
  RunViewer(Path("big.txt"), [&](CFileView& view) { EXPECT_EQ(Text(view), shown); });
}

TEST(FileViewCallbackTest, HandsTheBytesOverUnchangedAndEndsWithZero) {
  QTemporaryDir dir;
  // The length is given because the text holds a zero byte, at which a plain C string would end
  // after four bytes.
  const std::string bytes("a\r\nb\0c\xff", 7);
  WriteFile(dir.filePath("f.bin"), bytes);
  CFile file;
  ASSERT_TRUE(file.Open(dir.filePath("f.bin").toStdString().c_str(), CFile::modeRead));
  unsigned char buffer[4];
  std::string read;
  // Starts at a value the callback never stores on success, so an untouched count would not pass
  // for the end of the file.
  LONG count = -1;
  // With a buffer of 4, the 7 bytes should come as 4, then 3, then a count of 0 that ends the
  // loop.
  do {
    EXPECT_EQ(CFileView::StreamInCallback(reinterpret_cast<DWORD_PTR>(&file), buffer, 4, &count),
              0u);
    read.append(reinterpret_cast<char*>(buffer), static_cast<size_t>(count));
  } while (count > 0);
  EXPECT_EQ(read, bytes);
}
