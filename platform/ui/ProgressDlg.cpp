#include "platform/ui/ProgressDlg.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/base/TimeLeft.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/WinApp.h"

namespace {

constexpr int kDefaultDelayMs = 500;
constexpr int kUpdateMs = 50;
constexpr int kBarSteps = 1000;

int& DelayMs() {
  static int delay = kDefaultDelayMs;
  return delay;
}

}  // namespace

DialogTemplate ProgressDlgTemplate(const char* caption) {
  using K = ControlKind;
  DialogTemplate t;
  t.caption = caption;
  t.cx = 220;
  t.cy = 66;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
  t.controls = {
      {CProgressDlg::kTextId, K::kStatic, "", 7, 7, 206, 8, WS_VISIBLE | SS_LEFT | SS_NOPREFIX},
      {CProgressDlg::kBarId, K::kProgress, "", 7, 19, 206, 10, WS_VISIBLE | WS_BORDER},
      {CProgressDlg::kStatusId, K::kStatic, "", 7, 33, 206, 8, WS_VISIBLE | SS_LEFT | SS_NOPREFIX},
      {IDCANCEL, K::kPushButton, "Cancel", 163, 45, 50, 14,
       WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
  };
  return t;
}

int SetProgressDialogDelay(int ms) {
  const int previous = DelayMs();
  DelayMs() = ms;
  return previous;
}

int ProgressDialogDelay() { return DelayMs(); }

struct CProgressDlg::TaskState {
  ProgressTask task;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;  // guarded by mutex
};

CProgressDlg::CProgressDlg(const char* text, CWnd* pParent)
    : CDialog(ProgressDlgTemplate(AfxGetAppName()), pParent), m_strText(text) {
  // The owner's close box must reach the owner: it cancels the task.
  LetOtherWindowsHearCloseRequests();
}

CProgressDlg::~CProgressDlg() = default;

bool CProgressDlg::Run(const std::function<void(ProgressTask&)>& task) {
  auto state = std::make_shared<TaskState>();
  m_pTask = state;
  // The lambda shares ownership of the state but only refers to the caller's task, which is sound
  // because Run joins the worker before it returns.
  std::thread worker([state, &task] {
    task(state->task);
    // Setting the flag under the mutex keeps the notification from falling between the waiter's
    // check of it and its sleep.
    std::lock_guard<std::mutex> lock(state->mutex);
    state->done = true;
    state->ended.notify_all();
  });
  bool done;
  {
    std::unique_lock<std::mutex> lock(state->mutex);
    // Returns the value of done, so a spurious wake-up does not count as an end. With a delay of 0
    // the flag is checked once and the dialog follows unless the task has already ended.
    done = state->ended.wait_for(lock, std::chrono::milliseconds(ProgressDialogDelay()),
                                 [&state] { return state->done; });
  }
  if (!done) {
    // The ordinary pointer over the dialog, whatever busy pointer the caller
    // shows: the Cancel button takes clicks.
    if (qApp != nullptr) QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    DoModal();
    if (qApp != nullptr) QGuiApplication::restoreOverrideCursor();
  }
  worker.join();
  // Makes Running() false and later Update calls harmless; the local pointer keeps the state alive
  // for the result below.
  m_pTask.reset();
  return !state->task.Cancelled();
}

void CProgressDlg::Cancel() {
  if (!m_pTask) return;
  m_pTask->task.Cancel();
  if (CWnd* button = GetDlgItem(IDCANCEL)) button->EnableWindow(FALSE);
}

BOOL CProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  GetDlgItem(kTextId)->SetWindowText(m_strText);
  static_cast<CProgressCtrl*>(GetDlgItem(kBarId))->SetRange32(0, kBarSteps);
  auto* timer = new QTimer(GetWidget());
  // An ended dialog's widget, and with it the timer, may linger until its
  // deferred deletion, after this object is gone: the tick checks that the
  // widget still stands for this dialog.
  QPointer<QWidget> widget = GetWidget();
  QObject::connect(timer, &QTimer::timeout, widget, [this, widget] {
    if (widget && CWnd::FromWidget(widget) == this) Update();
  });
  timer->start(kUpdateMs);
  // Fills the bar and status line before the first tick, and already ends the dialog if the task
  // finished since the wait.
  Update();
  return TRUE;
}

// The base handler is not called, so the dialog stays open until Update sees the task end.
void CProgressDlg::OnCancel() { Cancel(); }

void CProgressDlg::Update() {
  if (!m_pTask) return;
  // A new line first, also from a task that has just ended: what it said it
  // did stays said.
  std::string text;
  if (m_pTask->task.TakeText(text)) GetDlgItem(kTextId)->SetWindowText(text.c_str());
  {
    std::lock_guard<std::mutex> lock(m_pTask->mutex);
    if (m_pTask->done) {
      EndDialog(m_pTask->task.Cancelled() ? IDCANCEL : IDOK);
      return;
    }
  }
  const double share = m_pTask->task.Share();
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - m_pTask->start).count();
  static_cast<CProgressCtrl*>(GetDlgItem(kBarId))->SetPos(static_cast<int>(share * kBarSteps));
  GetDlgItem(kStatusId)->SetWindowText(ProgressText(elapsed, share).c_str());
}
