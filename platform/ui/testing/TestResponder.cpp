/*
 * Plays the user in tests: it installs itself as the UI responder, stores each request and then
 * answers it from a callback or a queue. A helper processes events until a window becomes active.
 */
#include "platform/ui/testing/TestResponder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

// previousResponder_ is the last member declared, so the lists and queues exist before the
// responder is installed.
TestResponder::TestResponder() : previousResponder_(SetUiResponder(this)) {}

TestResponder::~TestResponder() { SetUiResponder(previousResponder_); }

std::vector<CString> TestResponder::MessageTexts() const {
  std::vector<CString> texts;
  for (const MessageBoxRequest& box : boxes) texts.push_back(box.text);
  return texts;
}

int TestResponder::ShowMessageBox(const MessageBoxRequest& request) {
  // Recorded first, so onMessageBox finds the current box at the end of boxes.
  boxes.push_back(request);
  return onMessageBox ? onMessageBox(request) : IDOK;
}

std::optional<CString> TestResponder::ShowFileDialog(const FileDialogRequest& request) {
  fileDialogs.push_back(request);
  if (fileAnswers.empty()) {
    ADD_FAILURE() << "unexpected file dialog (filter \"" << request.filter.str() << "\")";
    return std::nullopt;
  }
  // Copied out before pop_front destroys the entry; an empty optional here is a scripted cancel
  // and fails nothing.
  std::optional<CString> answer = fileAnswers.front();
  fileAnswers.pop_front();
  return answer;
}

UINT TestResponder::ShowPopupMenu(const PopupMenuRequest& request) {
  menus.push_back(request);
  if (menuAnswers.empty()) {
    ADD_FAILURE() << "unexpected popup menu with " << request.items.size() << " entries";
    return 0;
  }
  UINT id = menuAnswers.front();
  menuAnswers.pop_front();
  return id;
}

bool WaitUntilActive(const CWnd& wnd, int timeoutMs) {
  QWidget* widget = wnd.GetWidget();
  if (widget == nullptr) return false;
  return QTest::qWaitFor(
      [widget] {
        // The offscreen platform keeps a hidden window as its focus window,
        // so showing it again activates nothing: do what a window manager
        // would.
        if (!widget->isActiveWindow() && widget->isVisible() &&
            QGuiApplication::focusWindow() == widget->windowHandle()) {
          QApplication::setActiveWindow(widget);
        }
        return widget->isActiveWindow();
      },
      timeoutMs);
}
