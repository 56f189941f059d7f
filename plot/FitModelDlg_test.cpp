/*
 * Drives the Fit Model dialog through real key presses and clicks on its Qt widgets while RunModal
 * keeps it open. Each test builds a dialog from a request, acts on it in a callback, and then
 * checks the modal result and GetRequest. Expected requests come from the same parsers the dialog
 * uses, so the tests compare requests and not texts. Message boxes end up in the fixture's
 * responder, where their text and owner can be read.
 */
#include "plot/FitModelDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>

#include "platform/ui/WinApp.h"
#include "platform/ui/testing/RunModal.h"
#include "platform/ui/testing/TestResponder.h"
#include "plot/FitModelDlgTemplate.h"

namespace {

// Fills a request in the dialog's order, kinds first and then the fixed parts. A text that does
// not parse fails the test through EXPECT_TRUE, but the request is still returned.
FitRequest Request(const std::string& kinds, const std::string& fixed) {
  FitRequest request;
  std::string error;
  EXPECT_TRUE(ParseFitKinds(kinds, request, error)) << error;
  EXPECT_TRUE(ParseFixedParts(fixed, request.fixed, error)) << error;
  return request;
}

class FitModelDlgTest : public ::testing::Test {
 protected:
  static QComboBox* Kinds(CFitModelDlg& dlg) {
    // qobject_cast gives null for a widget of another class, which the first test checks before it
    // uses the result.
    return qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_FIT_KINDS)->GetWidget());
  }
  static QLineEdit* Fixed(CFitModelDlg& dlg) {
    return qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_FIT_FIXED)->GetWidget());
  }
  // Types `text` into a field as a user does: all of it selected first.
  static void Type(QWidget* field, const char* text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // Typing an empty text presses no key, so this Delete is what clears the field when a test
    // passes "".
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
  }
  static void ClickOk(CFitModelDlg& dlg) {
    QTest::mouseClick(static_cast<QPushButton*>(dlg.GetDlgItem(IDOK)->GetWidget()), Qt::LeftButton);
  }

  // A new one for each test, as gtest builds the fixture anew for every TEST_F; within one test
  // the boxes add up.
  TestResponder responder_;
};

// The dialog opens with what was asked before, in --fit's and --fix's
// words, and lists the common choices; typed words and OK make the request.
TEST_F(FitModelDlgTest, OpensWithTheRequestAndTakesTypedWords) {
  CFitModelDlg dlg(Request("exp+sph", "nugget=0,range=800"));
  const ModalOutcome outcome = RunModal(dlg, [&](CFitModelDlg& open) {
    CString caption;
    open.GetWindowText(caption);
    EXPECT_EQ(caption, "Fit Model");
    QComboBox* kinds = Kinds(open);
    ASSERT_NE(kinds, nullptr);
    EXPECT_EQ(kinds->currentText().toStdString(), "exp+sph");
    ASSERT_EQ(kinds->count(), 11);
    for (int i = 0; i < kinds->count(); ++i) {
      EXPECT_EQ(kinds->itemText(i).toStdString(), CFitModelDlg::kChoices[i]);
    }
    // The space after the comma was not in the text given above: the field shows the request
    // written out again, not the words it was parsed from.
    EXPECT_EQ(Fixed(open)->text().toStdString(), "nugget=0, range=800");
    // The capital M is deliberate: the result has to equal the request parsed from "mat:1.5", so
    // case must not matter.
    Type(kinds->lineEdit(), "Mat:1.5");
    Type(Fixed(open), "psill=2");
    ClickOk(open);
  });
  EXPECT_EQ(outcome.result, IDOK);
  EXPECT_FALSE(outcome.leftOpen);
  EXPECT_TRUE(responder_.boxes.empty());
  EXPECT_EQ(dlg.GetRequest(), Request("mat:1.5", "psill=2"));
}

// Choosing an entry of the list and Enter, which clicks OK, the default.
TEST_F(FitModelDlgTest, ChoosesFromTheList) {
  CFitModelDlg dlg{FitRequest(ModelChoice::kSpherical)};
  const ModalOutcome outcome = RunModal(dlg, [&](CFitModelDlg& open) {
    QComboBox* kinds = Kinds(open);
    kinds->setFocus();
    kinds->setCurrentIndex(kinds->findText("sph+sph"));
    // Holds no parts fixed, so the expected request below is parsed from an empty text too.
    Type(Fixed(open), "");
    QTest::keyClick(Fixed(open), Qt::Key_Return);
  });
  EXPECT_EQ(outcome.result, IDOK);
  EXPECT_EQ(dlg.GetRequest(), Request("sph+sph", ""));
}

// Words either field refuses keep the dialog open with a box that says
// why, the focus back in the field; Cancel then leaves the request as it
// was.
TEST_F(FitModelDlgTest, RefusedWordsKeepTheDialogOpen) {
  // One case for each refusal in DoDataExchange, in its order: the kinds, the fixed parts, and
  // then the two together, which also puts the focus in the fixed parts.
  const struct {
    const char* kinds;
    const char* fixed;
    const char* box;
    int field;
  } cases[] = {
      {"linear", "",
       "The model 'linear' cannot be fitted: 'linear' is not a kind; give sph, exp, "
       "gau, mat, ste, pow or hol, two joined by + (exp+sph), or best.",
       IDC_FIT_KINDS},
      {"sph", "nugget=-1",
       "The fixed parts 'nugget=-1' cannot be read: nugget must be 0 or above, "
       "not -1.",
       IDC_FIT_FIXED},
      {"sph", "range2=50",
       "The fixed parts do not go with the model: range2 fixes a second "
       "structure: fit two (such as sph+sph).",
       IDC_FIT_FIXED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kinds) + " / " + c.fixed);
    // The cases share one responder, so the last case's box has to go before the count is compared
    // with 1.
    responder_.boxes.clear();
    // Differs from what each case types in both kinds and fixed parts, so a refused text that was
    // stored even in part would show in the comparison at the end.
    const FitRequest before = Request("gau", "range=5");
    CFitModelDlg dlg(before);
    const ModalOutcome outcome = RunModal(dlg, [&](CFitModelDlg& open) {
      Type(Kinds(open)->lineEdit(), c.kinds);
      Type(Fixed(open), c.fixed);
      ClickOk(open);
      // Stops the callback when there is no box, before boxes[0] is read.
      ASSERT_EQ(responder_.boxes.size(), 1u);
      EXPECT_EQ(responder_.boxes[0].text, c.box);
      EXPECT_EQ(responder_.boxes[0].owner, &open);
      // Handles events still waiting, so that the focus is read after it has settled.
      QApplication::processEvents();
      QWidget* field = open.GetDlgItem(c.field)->GetWidget();
      QWidget* focus = QApplication::focusWidget();
      // An editable combo box can have the focus in its line edit, which is its child, so the
      // parent counts as well.
      EXPECT_TRUE(focus == field || (focus != nullptr && focus->parentWidget() == field));
      EXPECT_TRUE(open.IsWindowVisible());
    });
    // The callback ends with the dialog still open, which RunModal reports here along with a
    // result of IDCANCEL.
    EXPECT_TRUE(outcome.leftOpen);
    EXPECT_EQ(outcome.result, IDCANCEL);
    EXPECT_EQ(dlg.GetRequest(), before);
  }
}

}  // namespace
