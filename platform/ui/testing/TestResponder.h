// A UI responder for tests: installed for its lifetime, it records every
// message box, file dialog and popup menu, answers message boxes with IDOK
// (or what onMessageBox returns) and file dialogs and menus from scripted
// queues. An unscripted file dialog or menu fails the running test and is
// answered with a cancel.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/UiResponder.h"

class TestResponder : public UiResponder {
 public:
  TestResponder();            // installs itself
  ~TestResponder() override;  // puts the previous responder back

  // Scripting.
  void AnswerFile(const CString& path) { fileAnswers.emplace_back(path); }
  void CancelFile() { fileAnswers.emplace_back(std::nullopt); }
  void ChooseMenu(UINT id) { menuAnswers.push_back(id); }

  // Recorded requests, in order.
  std::vector<MessageBoxRequest> boxes;
  std::vector<FileDialogRequest> fileDialogs;
  std::vector<PopupMenuRequest> menus;

  // Answers still queued.
  std::deque<std::optional<CString>> fileAnswers;
  std::deque<UINT> menuAnswers;

  // Called for each message box while it "shows"; its result is the box's
  // answer. Unset: IDOK.
  std::function<int(const MessageBoxRequest&)> onMessageBox;

  // The texts of the recorded boxes.
  std::vector<CString> MessageTexts() const;

  int ShowMessageBox(const MessageBoxRequest& request) override;
  std::optional<CString> ShowFileDialog(const FileDialogRequest& request) override;
  UINT ShowPopupMenu(const PopupMenuRequest& request) override;

 private:
  UiResponder* previousResponder_;
};

// Sets a modal observer (see Dialog.h) for its lifetime.
class ScopedModalObserver {
 public:
  explicit ScopedModalObserver(ModalObserver observer)
      : previous_(SetModalObserver(std::move(observer))) {}
  ~ScopedModalObserver() { SetModalObserver(std::move(previous_)); }
  ScopedModalObserver(const ScopedModalObserver&) = delete;
  ScopedModalObserver& operator=(const ScopedModalObserver&) = delete;

 private:
  ModalObserver previous_;
};

// Processes events until `wnd` is the active window (focus changes, and so
// kill-focus notifications, happen only in the active window); false after
// `timeoutMs` without.
bool WaitUntilActive(const CWnd& wnd, int timeoutMs = 2000);
