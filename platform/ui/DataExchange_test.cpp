/*
 * Tests the number parsers and formatter alone, then whole exchanges through a sample dialog. The
 * dialog tests put text into controls, call UpdateData and compare the members, the warnings
 * caught by the responder, the focus and the dialog's log of handled notifications. One test uses
 * real message boxes and mouse clicks, since the order of focus change, warning and click matters
 * there. Most start with UpdateData(FALSE), so that the fields not under test hold valid text.
 */
#include "platform/ui/DataExchange.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "platform/ui/WinApp.h"
#include "platform/ui/testing/RealMessageBoxes.h"
#include "platform/ui/testing/SampleDialog.h"
#include "platform/ui/testing/TestResponder.h"

namespace {

TEST(ParseDialogFloat, AcceptsExactlyTheStrtodForms) {
  // The strtod form includes hexadecimal, so "0x10" is 16 here although the integer parser refuses
  // it. "-0" and ".0" are zeros by value but fail on their first character.
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"10000000000000", true, 1e13},
      {" \t12\t ", true, 12},
      {"0", true, 0},
      {"  0.000", true, 0},
      {"1.60494e+06", true, 1604940},
      {"-2.5", true, -2.5},
      {"0x10", true, 16},
      {"", false, 0},
      {"   ", false, 0},
      {"-0", false, 0},  // a zero must start with the digit 0
      {".0", false, 0},
      {"12 m", false, 0},
      {"12\n", false, 0},  // only blanks and tabs may follow
      {"nan", false, 0},
  };
  for (const Case& c : cases) {
    double value = -1;
    EXPECT_EQ(ParseDialogFloat(c.text, value), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
  }
}

TEST(ParseDialogInt, AcceptsBaseTenAndSaturates) {
  // Both ends saturate instead of failing. The lowest int is written as a subtraction because
  // 2147483648 does not fit an int literal.
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"42", true, 42},
      {"\t 7 ", true, 7},
      {"0", true, 0},
      {"99999999999", true, 2147483647},
      {"-99999999999", true, -2147483647 - 1},
      {"-3", true, -3},
      {"", false, 0},
      {"-0", false, 0},
      {"12.5", false, 0},
      {"0x10", false, 0},
      {"7 7", false, 0},
  };
  for (const Case& c : cases) {
    int value = -1;
    EXPECT_EQ(ParseDialogInt(c.text, value), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
  }
}

TEST(FormatDialogFloat, WritesPercentGWithSixDigits) {
  // Six significant digits keep 123456 as it is but shorten 1234567 to 1.23457e+06. Small numbers
  // switch to an exponent below 0.0001. The value 9999999827968 is the float nearest to 1e13,
  // which is why limits read as 1e+13 in messages.
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {1240, "1240"},
      {1234567, "1.23457e+06"},
      {1604941, "1.60494e+06"},
      {123456, "123456"},
      {0, "0"},
      {0.0001, "0.0001"},
      {0.00001234, "1.234e-05"},
      {9999999827968.0, "1e+13"},
      {-2.5, "-2.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDialogFloat(c.value), c.text) << c.value;
}

class ExchangeTest : public SampleDialogTest {
 protected:
  void SetText(int id, const char* text) { dlg.GetDlgItem(id)->SetWindowText(text); }
  CString Text(int id) {
    CString text;
    dlg.GetDlgItem(id)->GetWindowText(text);
    return text;
  }
  // Null when the control is not a line edit, so callers pass only the ids of edit fields.
  QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(dlg.GetDlgItem(id)->GetWidget()); }
  // Fills every field with a valid value, then puts `text` into field `id`.
  void FillFields(int id, const char* text) {
    // Writing the members overwrites every field, so the text under test has to go in afterwards.
    // The members must hold acceptable values before this call.
    dlg.UpdateData(FALSE);
    SetText(id, text);
  }
};

TEST_F(ExchangeTest, FieldTextsAcceptedAndRefused) {
  // The stored numbers are the nearest floats, not the typed ones: 1e19 is kept as
  // 9999999980506447872. "1e39" is a valid number that rounds to infinity, so it gets the range
  // message and not the one for bad text. In the last case the cut falls between 12 and xyz.
  struct Case {
    int id;
    const char* text;
    const char* message;  // null: accepted
    double stored;
  } cases[] = {
      {kBandEdit, "10000000000000", nullptr, 9999999827968.0},
      {kBandEdit, "20000000000000", "Please enter a number between 0 and 1e+13.", 0},
      {kBandEdit, "", "Please enter a number.", 0},
      {kBandEdit, "124 m", "Please enter a number.", 0},
      {kMaxEdit, "1.60494e+06", nullptr, 1604940},
      {kIntervalEdit, "1e19", nullptr, 9999999980506447872.0},
      {kIntervalEdit, "1e39", "Please enter a number between 0 and 1e+19.", 0},
      {kStepsEdit, "99999999999", nullptr, 2147483647},
      {kStepsEdit, "", "Please enter an integer.", 0},
      {kStepsEdit, "-1", "Please enter an integer between 0 and 2147483647.", 0},
      // Only the first 31 characters count.
      {kStepsEdit, "0000000000000000000000000000012xyz", nullptr, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("field ") + std::to_string(c.id) + " \"" + c.text + "\"");
    // Zero lies within every range used here, so only the field under test can fail, and nothing
    // is left over from the case before.
    dlg.m_fBandWidth = dlg.m_fMaxDistance = dlg.m_fInterval = 0;
    dlg.m_nSteps = 0;
    FillFields(c.id, c.text);
    responder.boxes.clear();
    BOOL ok = dlg.UpdateData(TRUE);
    // All results are compared as double, which holds every float and int exactly.
    double stored = c.id == kBandEdit    ? double{dlg.m_fBandWidth}
                    : c.id == kMaxEdit   ? double{dlg.m_fMaxDistance}
                    : c.id == kStepsEdit ? double{static_cast<double>(dlg.m_nSteps)}
                                         : double{dlg.m_fInterval};
    if (c.message == nullptr) {
      EXPECT_TRUE(ok);
      EXPECT_TRUE(responder.boxes.empty());
      EXPECT_EQ(stored, c.stored);
    } else {
      EXPECT_FALSE(ok);
      // Exactly one box: after text that does not parse, the range check of the same field must
      // stay silent. The assertion also guards the access to the first box.
      ASSERT_EQ(responder.boxes.size(), 1u);
      const MessageBoxRequest& box = responder.boxes[0];
      EXPECT_EQ(box.text, c.message);
      EXPECT_EQ(box.type, MB_ICONEXCLAMATION | MB_OK);
      EXPECT_EQ(box.caption, AfxGetAppName());
      EXPECT_EQ(box.owner, &dlg);
    }
  }
}

TEST_F(ExchangeTest, WritingFormatsAndReadingBackRounds) {
  dlg.m_fMaxDistance = 1604941.f;
  dlg.m_fBandWidth = 1240.f;
  dlg.m_nSteps = 13;
  dlg.m_strPath = "C:\\data\\wells.txt";
  dlg.UpdateData(FALSE);
  EXPECT_EQ(Text(kMaxEdit), "1.60494e+06");
  EXPECT_EQ(Text(kBandEdit), "1240");
  EXPECT_EQ(Text(kStepsEdit), "13");
  EXPECT_EQ(Text(kPathEdit), "C:\\data\\wells.txt");
  // Reading back is not neutral: 1604941 was shown with six digits, so the member becomes 1604940
  // although nobody edited the field.
  ASSERT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(dlg.m_fMaxDistance, 1604940.f);
  EXPECT_EQ(dlg.m_strPath, "C:\\data\\wells.txt");
}

TEST_F(ExchangeTest, StopsAtFirstFailingFieldWithFocusAndSelection) {
  dlg.m_fInterval = 1;
  dlg.m_nSteps = 2;
  dlg.UpdateData(FALSE);
  SetText(kBandEdit, "5");
  SetText(kPathEdit, "p.txt");
  SetText(kMaxEdit, "abc");  // fails: the exchange order is band, path, max, interval, steps
  // This and the steps text are valid but come after the failing field, so their members must keep
  // 1 and 2.
  SetText(kIntervalEdit, "7");
  SetText(kStepsEdit, "3");
  // The focus starts in another field, so finding it in the max field later proves that the
  // failure moved it.
  Edit(kStepsEdit)->setFocus();

  EXPECT_FALSE(dlg.UpdateData(TRUE));
  EXPECT_EQ(dlg.m_fBandWidth, 5.f);
  EXPECT_EQ(dlg.m_strPath, "p.txt");
  EXPECT_EQ(dlg.m_fInterval, 1.f);
  EXPECT_EQ(dlg.m_nSteps, 2);
  ASSERT_EQ(responder.MessageTexts(), std::vector<CString>{"Please enter a number."});
  EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(kMaxEdit));
  EXPECT_EQ(Edit(kMaxEdit)->selectedText(), "abc");
}

TEST_F(ExchangeTest, NotificationsAreLockedOutDuringAnExchange) {
  dlg.UpdateData(FALSE);
  SetText(kMaxEdit, "");
  Edit(kStepsEdit)->setFocus();
  // While the warning shows, the user clicks Go!; the failure then moves the
  // focus out of the steps field. Neither reaches a handler.
  responder.onMessageBox = [&](const MessageBoxRequest&) {
    qobject_cast<QAbstractButton*>(Widget(kGoButton))->click();
    return IDOK;
  };
  // Cleared last, so entries from the preparation above do not count.
  dlg.log.clear();
  EXPECT_FALSE(dlg.UpdateData(TRUE));
  EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(kMaxEdit));
  EXPECT_EQ(dlg.log, std::vector<std::string>{});

  // Outside the exchange the same actions are handled.
  qobject_cast<QAbstractButton*>(Widget(kGoButton))->click();
  // Leaving the max field adds no entry to the log; leaving the band field in the next line adds
  // the killfocus.
  Edit(kBandEdit)->setFocus();
  Edit(kStepsEdit)->setFocus();
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"click 1005", "killfocus 1003"}));
}

TEST_F(ExchangeTest, KillFocusHandlerReadingTheFieldsShowsOneWarning) {
  // A leave rule that reads the fields: the warning's focus change back to
  // the refused field starts no second rule.
  dlg.readOnKillFocus = true;
  dlg.UpdateData(FALSE);
  SetText(kBandEdit, "");
  Edit(kBandEdit)->setFocus();
  // Leaving the empty band field runs the handler, whose read fails and sends the focus back. A
  // second read during that return would show a second warning.
  Edit(kPathEdit)->setFocus();
  EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Please enter a number."});
  EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(kBandEdit));
}

// The real warning box, closed by a key press: a click that took the focus
// from the refused field acts on nothing, and the field has the focus back
// with its text selected.
TEST_F(ExchangeTest, AClickThatLeavesARefusedFieldDoesNothing) {
  dlg.readOnKillFocus = true;
  // Gives the list an item to click; the selection count near the end shows that the click did not
  // select it.
  dlg.m_lstItems.InsertString(-1, "first");
  dlg.UpdateData(FALSE);
  const struct {
    int id;
    const char* name;
  } targets[] = {{kGoButton, "a button"}, {kItemList, "a list item"}, {kStepsEdit, "a field"}};
  // What the handlers saw, repaints aside.
  auto handled = [&] {
    std::vector<std::string> entries;
    for (const std::string& entry : dlg.log) {
      if (entry != "paint") entries.push_back(entry);
    }
    return entries;
  };
  for (const auto& target : targets) {
    // Text and focus are set anew for each target, and the log is cleared after both, so it holds
    // only what the click causes.
    SetText(kBandEdit, "20000000000000");
    Edit(kBandEdit)->setFocus();
    dlg.log.clear();
    std::vector<std::string> shown;
    {
      // Return closes the warning. The block limits the helper's life to this click, so its texts
      // are copied out before it ends.
      RealMessageBoxes boxes(Qt::Key_Return);
      QWidget* widget = Widget(target.id);
      if (auto* list = qobject_cast<QListWidget*>(widget)) {
        // A list gets its mouse events through the viewport, and the item's rectangle is in
        // viewport coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
      } else {
        QTest::mouseClick(widget, Qt::LeftButton);
      }
      // Closing the box gives activation back to the dialog, and the short wait after it lets
      // pending events run before the focus is checked.
      ASSERT_TRUE(WaitUntilActive(dlg)) << target.name;
      QTest::qWait(20);
      shown = boxes.texts;
    }
    EXPECT_EQ(shown, std::vector<std::string>{"Please enter a number between 0 and 1e+13."})
        << target.name;
    EXPECT_EQ(handled(), std::vector<std::string>{"killfocus 1003"}) << target.name;
    EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(kBandEdit)) << target.name;
    EXPECT_EQ(Edit(kBandEdit)->selectedText().toStdString(), "20000000000000") << target.name;
  }
  EXPECT_EQ(dlg.m_lstItems.GetSelCount(), 0);

  // A click that leaves an accepted field acts as always.
  SetText(kBandEdit, "5");
  Edit(kBandEdit)->setFocus();
  dlg.log.clear();
  QTest::mouseClick(Widget(kGoButton), Qt::LeftButton);
  // The focus leaves before the button acts, so the killfocus entry comes first and, with the
  // field accepted, the click still follows.
  EXPECT_EQ(handled(), (std::vector<std::string>{"killfocus 1003", "click 1005"}));
}

TEST_F(ExchangeTest, RadioGroupIndex) {
  auto* first = qobject_cast<QAbstractButton*>(Widget(kFirstRadio));
  auto* second = qobject_cast<QAbstractButton*>(Widget(kSecondRadio));
  dlg.m_nRadio = -1;
  // Nothing may be checked after this, whatever the group held before.
  dlg.UpdateData(FALSE);
  EXPECT_FALSE(first->isChecked() || second->isChecked());
  dlg.m_nRadio = 1;
  dlg.UpdateData(FALSE);
  EXPECT_TRUE(second->isChecked());

  QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(dlg.m_nRadio, 0);
  // The first button's click cleared the second, so the group is exclusive again after the writes
  // above.
  EXPECT_FALSE(second->isChecked());

  dlg.m_nRadio = -1;  // writing -1 empties the group
  dlg.UpdateData(FALSE);
  // An empty group reads as -1, so the value survives a write and a read.
  ASSERT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(dlg.m_nRadio, -1);
}

}  // namespace
