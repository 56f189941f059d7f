/*
 * Builds real dialogs from templates, drives them with synthetic keys, clicks and messages, and
 * checks the widgets and the text log that the sample dialog keeps of its handlers. Tests on the
 * fixture start with a created sample dialog, `dlg`, and a `responder` that records message boxes
 * and menus and supplies the menu choices. The plain tests build their own objects, since several
 * of them control creation, modal running or destruction themselves. Keys go to whichever widget
 * has the focus, so the order of steps within a test matters. Where a test compares the whole log,
 * it clears it first or starts with a new dialog.
 */
#include "platform/ui/Dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "platform/ui/DialogUnits.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/testing/SampleDialog.h"
#include "platform/ui/testing/TestResponder.h"
#include "platform/ui/testing/TextRoom.h"

namespace {

using Log = std::vector<std::string>;

TEST(MapDialogRect, ScalesEachValueAndRounds) {
  CSize base{6, 13};
  // Four horizontal and eight vertical units make exactly one base unit each way.
  EXPECT_EQ(MapDialogRect(0, 0, 4, 8, base), CRect(0, 0, 6, 13));
  // 10 * 6 / 4 = 15; 10 * 13 / 8 = 16.25; 45 * 6 / 4 = 67.5 rounds up.
  EXPECT_EQ(MapDialogRect(10, 10, 45, 12, base), CRect(15, 16, 15 + 68, 16 + 20));
  // Negative halves and fractions round away from zero too: -3 * 13 / 8 = -4.875 gives -5.
  // Position and size are rounded separately and then added, so the 1 by 1 size becomes 2 by 2
  // (1.5 and 1.625) wherever it lies.
  EXPECT_EQ(MapDialogRect(-10, -3, 1, 1, base), CRect(-15, -5, -15 + 2, -5 + 2));
}

// Edit gives null when the id belongs to something other than a line edit, so pass only ids of
// edit fields.
class DialogTest : public SampleDialogTest {
 protected:
  QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(Widget(id)); }
  // Looks up the focus widget anew at each call, so consecutive keys follow the focus as it moves.
  // Some widget must have the focus beforehand.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  }
};

// Expects exact template rectangles, so it also requires that text fitting left every sample
// control with an id where the template put it.
TEST_F(DialogTest, ControlRectanglesFollowTheDialogUnits) {
  const DialogTemplate& tmpl = SampleTemplate();
  CSize base = DialogBaseUnits(DialogFont(tmpl));
  CRect client;
  dlg.GetClientRect(&client);
  EXPECT_EQ(client, MapDialogRect(0, 0, tmpl.cx, tmpl.cy, base));
  for (const DialogControl& c : tmpl.controls) {
    if (c.id == IDC_STATIC) continue;
    SCOPED_TRACE(c.id);
    CRect r;
    dlg.GetDlgItem(c.id)->GetWindowRect(&r);  // hidden controls too
    // GetWindowRect answers in screen coordinates, while the template is relative to the client
    // area.
    dlg.ScreenToClient(&r);
    CRect expected = MapDialogRect(c.x, c.y, c.cx, c.cy, base);
    if (c.kind == ControlKind::kComboBox) expected.bottom = r.bottom;  // the closed height
    EXPECT_EQ(r, expected);
  }
}

// Texts laid out for a narrower font: a radio button grows to the right up
// to its frame, then to the left, and the other button of its group keeps
// its left edge in line; a right-aligned label, held by its frame on the
// left, grows to the right up to its field. Everything stays inside its
// frame and off its neighbours.
TEST(DialogTextFit, ControlsGrowUntilTheirTextShowsWhole) {
  enum { kShort = 1, kLong, kField };
  // The numbers leave room on chosen sides. The long radio button spans 20 to 70 in a frame from
  // 10 to 90, so it has 20 units free on the right and 10 on the left. The label spans 11 to 31:
  // one unit from its frame on the left, but 17 short of the field at 48.
  DialogTemplate tmpl;
  tmpl.cx = 120;
  tmpl.cy = 60;
  tmpl.controls = {
      {IDC_STATIC, ControlKind::kGroupBox, "", 10, 4, 80, 30, WS_VISIBLE},
      {kShort, ControlKind::kRadioButton, "x,y", 21, 9, 24, 10, WS_VISIBLE | WS_GROUP},
      {kLong, ControlKind::kRadioButton, "Longitude,Latitude", 20, 20, 50, 10, WS_VISIBLE},
      {IDC_STATIC, ControlKind::kGroupBox, "", 10, 36, 100, 20, WS_VISIBLE},
      {IDC_STATIC, ControlKind::kStatic, "Longitude:", 11, 42, 20, 8, WS_VISIBLE | SS_RIGHT},
      {kField, ControlKind::kEdit, "", 48, 40, 50, 12, WS_VISIBLE | WS_BORDER},
  };
  CDialog dlg(tmpl);
  ASSERT_TRUE(dlg.Create(tmpl));
  const CSize base = DialogBaseUnits(DialogFont(tmpl));
  std::vector<QWidget*> frames, controls;
  // Frames and controls are siblings, so the direct children are all of them; searching deeper
  // would also bring in widgets that Qt makes inside a control.
  for (QWidget* widget : dlg.GetWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    (qobject_cast<QGroupBox*>(widget) ? frames : controls).push_back(widget);
  }
  // The exact counts keep the loops below from passing on an empty or incomplete list: two frames,
  // then two radio buttons, the label and the field.
  ASSERT_EQ(frames.size(), 2u);
  ASSERT_EQ(controls.size(), 4u);
  for (QWidget* control : controls) {
    const std::optional<TextRoom> fit = RoomForText(control);
    if (fit) {
      EXPECT_TRUE(fit->Fits()) << control->property("text").toString().toStdString();
    }
    int inside = 0;
    // Each containing frame adds one, so a sum of 1 means that the control lies wholly inside one
    // frame; a control sticking out of its frame gives 0.
    for (QWidget* frame : frames) inside += frame->geometry().contains(control->geometry());
    EXPECT_EQ(inside, 1) << control->property("text").toString().toStdString();
  }
  const QRect shortRadio = dlg.GetDlgItem(kShort)->GetWidget()->geometry();
  const QRect longRadio = dlg.GetDlgItem(kLong)->GetWidget()->geometry();
  // Lying left of its template edge shows that the button used the room on its left as well.
  EXPECT_LT(longRadio.x(), MapDialogRect(20, 0, 0, 0, base).left);
  // The short button must have moved by the same amount, keeping the template's one-unit offset.
  // At a base width of 6 that is 32 - 30 = 2 pixels.
  EXPECT_EQ(shortRadio.x() - longRadio.x(),
            MapDialogRect(21, 0, 0, 0, base).left - MapDialogRect(20, 0, 0, 0, base).left);
  // The label has no id and so no CWnd to ask for; it is found by a point inside its template
  // rectangle instead.
  QWidget* label = dlg.GetWidget()->childAt(MapDialogRect(12, 43, 1, 1, base).left,
                                            MapDialogRect(12, 43, 1, 1, base).top);
  ASSERT_NE(qobject_cast<QLabel*>(label), nullptr);
  EXPECT_FALSE(label->geometry().intersects(dlg.GetDlgItem(kField)->GetWidget()->geometry()));
  dlg.DestroyWindow();
}

// A control moves in client coordinates; a dialog takes the screen
// rectangle of GetWindowRect and keeps a fixed size, the new one.
TEST_F(DialogTest, MoveWindowMovesAControlOrResizesTheDialog) {
  CWnd* go = dlg.GetDlgItem(kGoButton);
  const CRect target(5, 6, 45, 26);
  go->MoveWindow(&target);
  CRect r;
  go->GetWindowRect(&r);
  dlg.ScreenToClient(&r);
  EXPECT_EQ(r, target);

  CRect client, window;
  dlg.GetClientRect(&client);
  dlg.GetWindowRect(&window);
  // Moves the left edge out by 10 and the right by 20, so the frame grows by 30 across and 5 down.
  // The frame's own thickness stays the same, so the client area must grow by just as much.
  const CRect wider(window.left - 10, window.top, window.right + 20, window.bottom + 5);
  dlg.MoveWindow(&wider);
  CRect after;
  dlg.GetClientRect(&after);
  EXPECT_EQ(after, CRect(0, 0, client.Width() + 30, client.Height() + 5));
  dlg.GetWindowRect(&r);
  EXPECT_EQ(r, wider);
  // Equal minimum and maximum sizes are how the window is kept fixed; both have to follow the new
  // size.
  EXPECT_EQ(dlg.GetWidget()->minimumSize(), dlg.GetWidget()->maximumSize());
}

// A window that has not shown yet has no frame from the desktop: it is
// taken to get its owner's, so that a frame rectangle given before it
// shows is the one it has once shown.
TEST_F(DialogTest, AFrameRectangleGivenBeforeAWindowShowsIsKept) {
  // The owner is shown first so that it has a real frame for the unseen dialog to borrow.
  dlg.ShowWindow(SW_SHOWNORMAL);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.GetWidget()));
  CDialog owned(SampleTemplate(), &dlg);
  ASSERT_TRUE(owned.Create(SampleTemplate(), &dlg));
  CRect window, client;
  owned.GetWindowRect(&window);
  owned.GetClientRect(&client);
  // Wider than its client area before it ever shows: the borrowed frame is already counted.
  EXPECT_GT(window.Width(), client.Width());
  const CRect placed(40, 50, 40 + window.Width() + 30, 50 + window.Height() + 20);
  owned.MoveWindow(&placed);
  owned.ShowWindow(SW_SHOWNORMAL);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(owned.GetWidget()));
  CRect shown;
  owned.GetWindowRect(&shown);
  EXPECT_EQ(shown, placed);
  owned.DestroyWindow();
}

TEST_F(DialogTest, ClicksReachTheMessageMap) {
  QTest::mouseClick(Widget(kGoButton), Qt::LeftButton);
  // Clicked near the left edge because a radio button reacts only over its indicator and label,
  // which need not reach the middle of the widget.
  QTest::mouseClick(Widget(kSecondRadio), Qt::LeftButton, {}, QPoint(5, 5));
  Log clicks;
  // Only the clicks are compared, since the log also takes entries for other events.
  for (const std::string& entry : dlg.log) {
    if (entry.rfind("click", 0) == 0) clicks.push_back(entry);
  }
  EXPECT_EQ(clicks, (Log{"click 1005", "click radio"}));
  EXPECT_TRUE(
      qobject_cast<QAbstractButton*>(dlg.GetDlgItem(kSecondRadio)->GetWidget())->isChecked());
}

TEST_F(DialogTest, TabMovesAlongTheTabStopsAndFiresKillFocus) {
  EXPECT_EQ(QApplication::focusWidget(), Widget(kBandEdit));  // OnInitDialog's first tab stop
  // Gives the field some text, so that the selection made when Tab arrives can be seen.
  dlg.GetDlgItem(kPathEdit)->SetWindowText("C:\\a.txt");
  dlg.log.clear();
  Key(Qt::Key_Tab);
  // The key is logged before the focus leaves, as PreTranslateMessage runs ahead of the move.
  EXPECT_EQ(dlg.log, (Log{"key 9", "killfocus 1003"}));
  EXPECT_EQ(QApplication::focusWidget(), Widget(kPathEdit));
  EXPECT_EQ(Edit(kPathEdit)->selectedText(), "C:\\a.txt");

  // Radio buttons without WS_TABSTOP, the hidden button and statics are
  // skipped; the order wraps around.
  std::vector<QWidget*> order;
  // Ten tab stops in all: starting from the path field, nine steps visit the other nine and end on
  // the first one, past the wrap.
  for (int i = 0; i < 9; ++i) {
    Key(Qt::Key_Tab);
    order.push_back(QApplication::focusWidget());
  }
  std::vector<QWidget*> expected = {Widget(kMaxEdit),  Widget(kIntervalEdit), Widget(kStepsEdit),
                                    Widget(kGoButton), Widget(kColumnCombo),  Widget(kItemList),
                                    Widget(IDOK),      Widget(IDCANCEL),      Widget(kBandEdit)};
  EXPECT_EQ(order, expected);
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), Widget(IDCANCEL));
}

TEST_F(DialogTest, PreTranslateMessageSeesKeysFirstAndMayRewriteThem) {
  // Makes the sample's PreTranslateMessage treat Enter as Tab and swallow Escape.
  dlg.enterActsAsTab = true;
  Edit(kBandEdit)->setFocus();
  dlg.log.clear();
  Key(Qt::Key_Return);  // Enter acts as Tab: no OK
  EXPECT_EQ(dlg.log, (Log{"key 13", "killfocus 1003"}));
  EXPECT_EQ(QApplication::focusWidget(), Widget(kPathEdit));
  Key(Qt::Key_Return, Qt::ShiftModifier);  // with Shift, backwards
  EXPECT_EQ(QApplication::focusWidget(), Widget(kBandEdit));
  Key(Qt::Key_Escape);  // swallowed
  EXPECT_TRUE(dlg.IsWindowVisible());

  dlg.log.clear();
  Key(Qt::Key_4);  // other keys reach the control after PreTranslateMessage
  Key(Qt::Key_X);  // a digits-only field takes no letter
  // 52 and 88 are the key codes of "4" and "X". Both are logged although the field takes only the
  // digit, because the log is written before the control sees the key.
  EXPECT_EQ(dlg.log, (Log{"key 52", "key 88"}));
  EXPECT_EQ(Edit(kBandEdit)->text(), "4");  // replaces the selected "0" written at start
}

TEST_F(DialogTest, EnterClicksFocusedOrDefaultButtonAndEscapeCancels) {
  // With a button focused, Enter clicks that button and not the default OK, so the dialog stays
  // open.
  Widget(kGoButton)->setFocus();
  dlg.log.clear();
  Key(Qt::Key_Return);
  EXPECT_EQ(dlg.log, (Log{"key 13", "click 1005"}));
  EXPECT_TRUE(dlg.IsWindowVisible());

  Edit(kStepsEdit)->setFocus();
  // An empty field cannot be read as an integer, so OK must report it and leave the dialog open.
  // Once the field holds 3, the same key closes the dialog and stores the value.
  Edit(kStepsEdit)->setText("");
  Key(Qt::Key_Return);  // OK (the default button) validates first
  EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Please enter an integer."});
  EXPECT_TRUE(dlg.IsWindowVisible());
  Edit(kStepsEdit)->setText("3");
  Key(Qt::Key_Return);
  EXPECT_FALSE(dlg.IsWindowVisible());  // a modeless dialog hides on EndDialog
  EXPECT_EQ(dlg.m_nSteps, 3);

  dlg.ShowWindow(SW_SHOWNORMAL);
  ASSERT_TRUE(WaitUntilActive(dlg));
  Key(Qt::Key_Escape);
  EXPECT_FALSE(dlg.IsWindowVisible());
}

TEST_F(DialogTest, SystemMenuEntriesSendSysCommand) {
  CMenu* menu = dlg.GetSystemMenu(FALSE);
  ASSERT_NE(menu, nullptr);
  menu->AppendMenu(MF_SEPARATOR);
  menu->AppendMenu(MF_STRING, 16, "&About Sample...");

  // The choice is set before the key is sent, because the menu opens and is answered while that
  // key is being handled.
  responder.ChooseMenu(16);
  Key(Qt::Key_Space, Qt::AltModifier);
  ASSERT_EQ(responder.menus.size(), 1u);
  const std::vector<MenuItem>& items = responder.menus[0].items;
  // The two standard entries come first, followed by the separator and the entry appended above.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].id, SC_MINIMIZE);
  EXPECT_EQ(items[1].id, SC_CLOSE);
  EXPECT_TRUE(items[2].separator);
  EXPECT_EQ(items[3].text, "&About Sample...");
  EXPECT_EQ(responder.menus[0].owner, &dlg);
  EXPECT_EQ(dlg.log.back(), "syscommand 16");

  // A right click on the free area opens it too; Close ends the dialog.
  responder.ChooseMenu(SC_CLOSE);
  // Sent straight to the dialog's widget. The point (2, 2) has to stay clear of controls for this
  // to count as the free area.
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                          dlg.GetWidget()->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(dlg.GetWidget(), &event);
  EXPECT_EQ(responder.menus.size(), 2u);
  EXPECT_EQ(dlg.log.back(), "close");
  EXPECT_FALSE(dlg.IsWindowVisible());
}

TEST_F(DialogTest, PaintGoesToTheHandler) {
  dlg.log.clear();
  CRect r(0, 0, 10, 10);
  dlg.InvalidateRect(&r);
  // Invalidating only schedules a repaint, so the test runs the event loop until the handler has
  // logged it.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return std::find(dlg.log.begin(), dlg.log.end(), "paint") != dlg.log.end(); }));
}

TEST_F(DialogTest, MessageBoxesCarryTheApplicationName) {
  // Left to the defaults, the box takes the application's name as caption and MB_OK as type.
  EXPECT_EQ(dlg.MessageBox("File Not Exist or Format Error!"), IDOK);
  dlg.MessageBox("Two", "Own caption", MB_ICONEXCLAMATION);
  ASSERT_EQ(responder.boxes.size(), 2u);
  EXPECT_EQ(responder.boxes[0].caption, AfxGetAppName());
  EXPECT_EQ(responder.boxes[0].type, MB_OK);
  EXPECT_EQ(responder.boxes[0].owner, &dlg);
  EXPECT_EQ(responder.boxes[1].caption, "Own caption");
  EXPECT_EQ(responder.boxes[1].type, MB_ICONEXCLAMATION);
  EXPECT_EQ(AfxGetAppName(), "ui_test");  // the executable's name
}

// DoModal does not return until its dialog ends, so the observer does all the typing while the
// dialog is up. The inner DoModal calls the same observer again, and comparing addresses tells the
// two dialogs apart.
TEST(Dialog, RunsModallyThroughTheObserverIncludingNestedDialogs) {
  TestResponder responder;
  CSampleDlg outer;
  outer.m_fBandWidth = 124;
  Log events;
  ScopedModalObserver observer([&](CDialog& d) {
    if (&d == &outer) {
      events.push_back("outer shown");
      EXPECT_EQ(QApplication::focusWidget(), d.GetDlgItem(kBandEdit)->GetWidget());
      EXPECT_EQ(qobject_cast<QLineEdit*>(d.GetDlgItem(kBandEdit)->GetWidget())->text(), "124");
      CSampleDlg inner(&outer);
      EXPECT_EQ(inner.DoModal(), IDCANCEL);
      events.push_back("inner returned");
      // The outer window must be active again before the keys below, as the last one goes to the
      // application's focus widget.
      ASSERT_TRUE(WaitUntilActive(d));
      QTest::keyClicks(d.GetDlgItem(kStepsEdit)->GetWidget(), "7");
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the default OK
    } else {
      events.push_back("inner shown");
      EXPECT_EQ(d.GetParent(), &outer);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
  });
  EXPECT_EQ(outer.DoModal(), IDOK);
  EXPECT_EQ(events, (Log{"outer shown", "inner shown", "inner returned"}));
  EXPECT_EQ(outer.m_nSteps, 7);  // typed after the "0" written at start: "07"
  // The widget is gone once DoModal returns, but the C++ object and the values it took from the
  // fields remain.
  EXPECT_EQ(outer.GetWidget(), nullptr);
  EXPECT_EQ(outer.log.back(), "postncdestroy");
}

// The three dialogs delete themselves when destroyed, so their deletion is read from flags on the
// stack. Once its flag is set, a dialog's pointer must not be used again.
TEST(Dialog, ModelessDialogsDieWithTheirOwner) {
  TestResponder responder;
  CSampleDlg owner;
  ASSERT_TRUE(owner.Create(SampleTemplate()));
  bool shownDeleted = false;
  bool hiddenDeleted = false;
  bool failedDeleted = false;
  auto* shown = new CSampleDlg;
  auto* hidden = new CSampleDlg;
  auto* failed = new CSampleDlg;
  for (auto [dlg, flag] : {std::pair{shown, &shownDeleted}, std::pair{hidden, &hiddenDeleted},
                           std::pair{failed, &failedDeleted}}) {
    dlg->selfDelete = true;
    dlg->deletedFlag = flag;
    ASSERT_TRUE(dlg->Create(SampleTemplate(), &owner));
    EXPECT_FALSE(dlg->IsWindowVisible());
    EXPECT_EQ(dlg->GetParent(), &owner);
  }
  shown->ShowWindow(SW_SHOWNORMAL);
  EXPECT_TRUE(shown->IsWindowVisible());
  hidden->ShowWindow(SW_SHOWNORMAL);
  // WM_CLOSE leaves the object alive, which is why its log can still be read below.
  hidden->SendMessage(WM_CLOSE);  // closing only hides
  EXPECT_FALSE(hidden->IsWindowVisible());
  EXPECT_EQ(hidden->log.back(), "close");
  failed->DestroyWindow();  // destroyed at once, unseen
  EXPECT_TRUE(failedDeleted);

  EXPECT_FALSE(shownDeleted || hiddenDeleted);
  // Destroying the owner takes both remaining dialogs with it, the visible and the hidden one.
  owner.DestroyWindow();
  EXPECT_TRUE(shownDeleted);
  EXPECT_TRUE(hiddenDeleted);
  EXPECT_EQ(owner.log.back(), "postncdestroy");
}

TEST_F(DialogTest, PostedMessagesArriveOnceBackInTheEventLoop) {
  dlg.log.clear();
  EXPECT_TRUE(dlg.PostMessage(WM_COMMAND, MAKEWPARAM(kGoButton, BN_CLICKED)));
  // Nothing may arrive inside PostMessage itself; the click appears only after the event loop has
  // run.
  EXPECT_EQ(dlg.log, Log{});
  QCoreApplication::processEvents();
  EXPECT_EQ(dlg.log, Log{"click 1005"});
}

TEST(Dialog, MessagesPostedToAWindowDestroyedMeanwhileAreDropped) {
  CSampleDlg dlg;
  // Before Create there is no window to post to, so the call reports failure.
  EXPECT_FALSE(dlg.PostMessage(WM_COMMAND, MAKEWPARAM(kGoButton, BN_CLICKED)));
  ASSERT_TRUE(dlg.Create(SampleTemplate()));
  EXPECT_TRUE(dlg.PostMessage(WM_COMMAND, MAKEWPARAM(kGoButton, BN_CLICKED)));
  dlg.DestroyWindow();
  QCoreApplication::processEvents();
  // Comparing the whole log shows that neither post was delivered, the refused one or the one
  // still waiting when the window was destroyed.
  EXPECT_EQ(dlg.log, Log{"postncdestroy"});
}

// An application whose own message map holds a single command, ID_HELP, so that a command the
// dialog leaves unhandled has somewhere to end up.
class CHelpApp : public CWinApp {
 public:
  CHelpApp() : CWinApp("Dalk") {}
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHelpApp, CWinApp)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

TEST(Dialog, UnhandledCommandsReachTheApplication) {
  TestResponder responder;
  // The application object must exist before the command is sent. The name given to its
  // constructor comes back as the message box caption, which shows that this object handled the
  // command.
  CHelpApp app;
  CSampleDlg dlg;
  ASSERT_TRUE(dlg.Create(SampleTemplate()));
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ID_HELP, 0), 0);
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(responder.boxes[0].caption, "Dalk");
}

}  // namespace
