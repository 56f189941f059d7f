// CProgressDlg: runs a long task on a worker thread while the user interface
// goes on. A task that ends within a short delay shows nothing; a longer one
// gets a modal dialog with what it does, a bar, the share done with the time
// left, and Cancel. The windows keep repainting meanwhile (the dialog's event
// loop runs), and every other window takes no input until the task has
// ended; their close boxes still reach them (the owner may cancel the task).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ui/Dialog.h"

// What the task sees of the dialog; safe to use from any thread.
class ProgressTask {
 public:
  // How far the task has come, 0 to 1.
  void SetShare(double share) { share_.store(share, std::memory_order_relaxed); }
  double Share() const { return share_.load(std::memory_order_relaxed); }
  // True once the user asked the task to stop; the task should end soon.
  const std::atomic<bool>& CancelFlag() const { return cancel_; }
  bool Cancelled() const { return cancel_.load(); }
  void Cancel() { cancel_.store(true); }
  // Replaces the line that says what the task does, when what it does
  // changes (as a run that falls back to a slower way).
  void SetText(const std::string& text) {
    std::lock_guard<std::mutex> lock(textMutex_);
    text_ = text;
    textChanged_ = true;
  }
  // The new line once after each SetText; false when there is none.
  bool TakeText(std::string& text) {
    std::lock_guard<std::mutex> lock(textMutex_);
    if (!textChanged_) return false;
    text = text_;
    textChanged_ = false;
    return true;
  }

 private:
  std::atomic<double> share_{0};
  std::atomic<bool> cancel_{false};
  std::mutex textMutex_;
  std::string text_;          // guarded by textMutex_
  bool textChanged_ = false;  // guarded by textMutex_
};

class CProgressDlg : public CDialog {
 public:
  // The dialog's control ids.
  static constexpr int kTextId = 1101;
  static constexpr int kBarId = 1102;
  static constexpr int kStatusId = 1103;

  // `text` says on one line what the task does; the caption is the
  // application's name. `pParent` owns the dialog.
  explicit CProgressDlg(const char* text, CWnd* pParent = nullptr);
  ~CProgressDlg() override;

  // Runs task(progress) on a worker thread and returns once it has
  // returned. The calling thread first waits up to ProgressDialogDelay()
  // for it, as for any short action; a task still running then gets the
  // dialog, modal, until it ends. Cancel (clicked, or Enter on it), Escape
  // and the close box set the task's cancel flag, and the dialog stays until
  // the task has returned. Returns false
  // when the task was cancelled. A task that throws ends the process, so a
  // task catches what it throws.
  bool Run(const std::function<void(ProgressTask&)>& task);

  // True while Run runs.
  bool Running() const { return m_pTask != nullptr; }
  // Sets the cancel flag of the running task, as the Cancel button does.
  void Cancel();

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;

 private:
  struct TaskState;
  // Shows the share done and the time left; ends the dialog once the task
  // has returned.
  void Update();

  CString m_strText;
  std::shared_ptr<TaskState> m_pTask;  // the running task's state
};

// The dialog's template, with `caption`; the texts of kTextId and kStatusId
// are filled in while it shows.
DialogTemplate ProgressDlgTemplate(const char* caption);

// The wait before the dialog shows, in milliseconds (500 unless set); tests
// set 0 so that every task gets the dialog. Returns the previous value.
int SetProgressDialogDelay(int ms);
int ProgressDialogDelay();
