#include "platform/ui/ProgressDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/testing/ControlState.h"
#include "platform/ui/testing/DesktopCloseRequest.h"
#include "platform/ui/testing/SampleDialog.h"
#include "platform/ui/testing/TestResponder.h"

namespace {

// A task the test steers: it reports the share it is given and runs until
// it is released or cancelled. A cancelled task takes a little while to end,
// as a real one finishing its block does.
struct SteeredTask {
  std::atomic<double> share{0};
  std::atomic<bool> release{false};
  std::atomic<bool> sawCancel{false};
  std::atomic<const char*> text{nullptr};  // a new line to say what it does

  void operator()(ProgressTask& progress) {
    while (!release) {
      progress.SetShare(share);
      if (const char* line = text.exchange(nullptr)) progress.SetText(line);
      if (progress.Cancelled()) {
        sawCancel = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

class ScopedProgressDelay {
 public:
  explicit ScopedProgressDelay(int ms) : previous_(SetProgressDialogDelay(ms)) {}
  ~ScopedProgressDelay() { SetProgressDialogDelay(previous_); }

 private:
  int previous_;
};

QWidget* Control(CDialog& dlg, int id) { return dlg.GetDlgItem(id)->GetWidget(); }

int BarPosition(CDialog& dlg) {
  return ProgressPosition(*dlg.GetDlgItem(CProgressDlg::kBarId));
}

std::string Text(CDialog& dlg, int id) {
  return qobject_cast<QLabel*>(Control(dlg, id))->text().toStdString();
}

TEST(ProgressCtrl, PositionsStayWithinTheRange) {
  DialogTemplate tmpl;
  tmpl.cx = 100;
  tmpl.cy = 30;
  tmpl.controls = {{1, ControlKind::kProgress, "", 5, 5, 90, 10, WS_VISIBLE}};
  CDialog dlg(tmpl);
  ASSERT_TRUE(dlg.Create(tmpl));
  auto* bar = static_cast<CProgressCtrl*>(dlg.GetDlgItem(1));
  EXPECT_EQ(0, ProgressLowest(*bar));
  EXPECT_EQ(100, ProgressHighest(*bar));
  EXPECT_EQ(0, ProgressPosition(*bar));
  EXPECT_EQ(Qt::NoFocus, bar->GetWidget()->focusPolicy());
  bar->SetRange32(0, 1000);
  EXPECT_EQ(0, bar->SetPos(250));
  EXPECT_EQ(250, bar->SetPos(2000));
  EXPECT_EQ(1000, ProgressPosition(*bar));
  bar->SetPos(-5);
  EXPECT_EQ(0, ProgressPosition(*bar));
  bar->SetPos(700);
  bar->SetRange32(0, 500);  // the position moves into the new range
  EXPECT_EQ(500, ProgressPosition(*bar));
  dlg.DestroyWindow();
}

TEST(ProgressDlg, AShortTaskShowsNoDialog) {
  TestResponder responder;
  int shown = 0;
  ScopedModalObserver observer([&](CDialog& d) {
    ++shown;
    d.EndDialog(IDCANCEL);
  });
  CProgressDlg dlg("Working");
  bool ran = false;
  EXPECT_TRUE(dlg.Run([&](ProgressTask& progress) {
    progress.SetShare(1);
    ran = true;
  }));
  EXPECT_TRUE(ran);
  EXPECT_EQ(0, shown);
  EXPECT_EQ(nullptr, dlg.GetWidget());
}

// Another window takes no click or key while the dialog shows, but hears
// the desktop's close request (a modal dialog would have it dropped).
TEST(ProgressDlg, OtherWindowsTakeNoInputButHearTheirCloseBox) {
  TestResponder responder;
  ScopedProgressDelay noDelay(0);
  struct Window : QWidget {
    int closeRequests = 0;
    void closeEvent(QCloseEvent* event) override {
      ++closeRequests;
      event->ignore();
    }
  } other;
  auto* button = new QPushButton("Press", &other);
  int pressed = 0;
  QObject::connect(button, &QPushButton::clicked, [&pressed] { ++pressed; });
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  SteeredTask task;
  ScopedModalObserver observer([&](CDialog& d) {
    QTest::mouseClick(button, Qt::LeftButton);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(pressed, 0);
    SendDesktopCloseRequest(&other);
    EXPECT_EQ(other.closeRequests, 1);
    // The dialog itself still takes its keys.
    QTest::keyClick(d.GetWidget(), Qt::Key_Escape);
  });
  CProgressDlg dlg("Counting the stars...");
  EXPECT_FALSE(dlg.Run(std::ref(task)));
  EXPECT_TRUE(task.sawCancel);
  // Once the task has ended, the window takes input again.
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(pressed, 1);
}

TEST(ProgressDlg, ALongTaskShowsItsShareAndEndsWithIt) {
  TestResponder responder;
  ScopedProgressDelay noDelay(0);
  SteeredTask task;
  int shown = 0;
  ScopedModalObserver observer([&](CDialog& d) {
    ++shown;
    auto& dlg = dynamic_cast<CProgressDlg&>(d);
    EXPECT_TRUE(dlg.Running());
    EXPECT_EQ(AfxGetAppName().str(), dlg.GetWidget()->windowTitle().toStdString());
    EXPECT_EQ("Counting the stars...", Text(dlg, CProgressDlg::kTextId));
    ASSERT_NE(nullptr, QApplication::overrideCursor());
    EXPECT_EQ(Qt::ArrowCursor, QApplication::overrideCursor()->shape());
    task.share = 0.25;
    EXPECT_TRUE(QTest::qWaitFor([&] { return BarPosition(dlg) == 250; }));
    EXPECT_EQ(0u, Text(dlg, CProgressDlg::kStatusId).rfind("25% done, ", 0))
        << Text(dlg, CProgressDlg::kStatusId);
    task.share = 0.5;
    EXPECT_TRUE(QTest::qWaitFor([&] { return BarPosition(dlg) == 500; }));
    // A task that changes what it does says so on the first line.
    task.text = "Counting every star, one by one...";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Text(dlg, CProgressDlg::kTextId) == "Counting every star, one by one..."; }));
    task.release = true;
  });
  CProgressDlg dlg("Counting the stars...");
  EXPECT_TRUE(dlg.Run(std::ref(task)));
  EXPECT_EQ(1, shown);
  EXPECT_FALSE(task.sawCancel);
  EXPECT_FALSE(dlg.Running());
  EXPECT_EQ(nullptr, dlg.GetWidget());
  EXPECT_EQ(nullptr, QApplication::overrideCursor());
}

// As after Go!: the dialog object is gone when the result box opens, while
// its window waits for deferred deletion. The window's update timer must not
// reach the gone object (the address checkers see it if it does).
TEST(ProgressDlg, AnEndedDialogIsLeftAloneWhileTheNextBoxIsOpen) {
  ScopedProgressDelay noDelay(0);
  QPointer<QWidget> window;
  ScopedModalObserver observer([&](CDialog& dlg) {
    if (dynamic_cast<CProgressDlg*>(&dlg) != nullptr) window = dlg.GetWidget();
  });
  bool lingered = false;
  // A handler called from the application's event loop, as Go!'s is.
  QEventLoop application;
  QTimer::singleShot(0, [&] {
    auto progress = std::make_unique<CProgressDlg>("Counting the stars...");
    EXPECT_TRUE(progress->Run([](ProgressTask& task) {
      task.SetShare(0.5);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }));
    progress.reset();
    // The real box, closed by Enter once several update ticks have passed.
    QTimer::singleShot(300, [&] {
      lingered = window != nullptr;
      QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(IDOK, AfxMessageBox("Output:stars.svg"));
    application.quit();
  });
  application.exec();
  EXPECT_TRUE(lingered) << "the case this test is about did not arise";
}

TEST(ProgressDlg, CancelButtonEscapeAndCloseBoxStopTheTask) {
  TestResponder responder;
  ScopedProgressDelay noDelay(0);
  const struct {
    const char* way;
    void (*act)(CDialog& dlg);
  } ways[] = {
      {"the Cancel button",
       [](CDialog& dlg) { QTest::mouseClick(Control(dlg, IDCANCEL), Qt::LeftButton); }},
      {"Escape", [](CDialog&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
      // The focused Cancel button.
      {"Enter", [](CDialog&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
      {"the close box",
       [](CDialog& dlg) {
         QCloseEvent close;
         QApplication::sendEvent(dlg.GetWidget(), &close);
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    SteeredTask task;
    task.share = 0.1;
    bool buttonDisabled = false;
    ScopedModalObserver observer([&](CDialog& dlg) {
      // After the first progress step.
      ASSERT_TRUE(QTest::qWaitFor([&] { return BarPosition(dlg) == 100; }));
      way.act(dlg);
      // The dialog stays until the task has returned.
      ASSERT_TRUE(QTest::qWaitFor([&] { return task.sawCancel.load(); }));
      buttonDisabled = dlg.GetWidget() != nullptr && !Control(dlg, IDCANCEL)->isEnabled();
    });
    CProgressDlg dlg("Counting the stars...");
    EXPECT_FALSE(dlg.Run(std::ref(task)));
    EXPECT_TRUE(task.sawCancel);
    EXPECT_TRUE(buttonDisabled);
    EXPECT_EQ(nullptr, dlg.GetWidget());
  }
}

// A window that counts how often it is painted.
class PaintCounter : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(ProgressDlg, OtherWindowsKeepRepaintingWhileTheTaskRuns) {
  TestResponder responder;
  ScopedProgressDelay noDelay(0);
  PaintCounter window;
  window.resize(100, 100);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  SteeredTask task;
  ScopedModalObserver observer([&](CDialog&) {
    const int before = window.paints;
    window.update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.paints > before; }));
    task.release = true;
  });
  CProgressDlg dlg("Counting the stars...");
  EXPECT_TRUE(dlg.Run(std::ref(task)));
}

}  // namespace
