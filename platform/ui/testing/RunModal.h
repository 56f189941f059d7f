// For window tests: running a dialog modally while a script works it, as a
// user would.
#pragma once

#include <gtest/gtest.h>

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <type_traits>

#include "platform/ui/Dialog.h"
#include "platform/ui/testing/TestResponder.h"

// Runs `end` once control is back in the modal loop of `dialog`, which
// happens only if the dialog is still open: an ended dialog's window is
// destroyed before that. For a modal observer that must not leave a dialog
// running after its script.
inline void IfStillOpen(CDialog& dialog, std::function<void()> end) {
  // The destroyed window's widget may linger until its deferred deletion,
  // and another dialog may take the old one's place in memory, so the call
  // checks that the widget still belongs to a live window.
  QPointer<QWidget> window = dialog.GetWidget();
  const CWnd* wnd = &dialog;
  QTimer::singleShot(0, window, [window, wnd, end = std::move(end)] {
    if (window && CWnd::FromWidget(window) == wnd) end();
  });
}

struct ModalOutcome {
  int result = -1;        // what DoModal returned
  bool leftOpen = false;  // the script did not end the dialog
};

// Runs `dialog` with DoModal. Once it is the active window, `script` works
// it (keys, clicks, nested dialogs); a dialog the script left open is then
// closed by `close` (default: EndDialog(IDCANCEL)). Other modal dialogs
// that open meanwhile go to `onOther`, which ends them or leaves them to
// run; without it they fail the test and are cancelled. A dialog that never
// showed fails the test.
template <class Dialog>
ModalOutcome RunModal(Dialog& dialog,
                      const std::type_identity_t<std::function<void(Dialog&)>>& script,
                      const std::type_identity_t<std::function<void(Dialog&)>>& close = {},
                      const std::function<void(CDialog&)>& onOther = {}) {
  bool shown = false;
  ModalOutcome outcome;
  ScopedModalObserver observer([&](CDialog& running) {
    if (&running != &dialog) {
      if (onOther) {
        onOther(running);
      } else {
        ADD_FAILURE() << "unexpected modal dialog";
        running.EndDialog(IDCANCEL);
      }
      return;
    }
    shown = true;
    script(dialog);
    IfStillOpen(dialog, [&] {
      outcome.leftOpen = true;
      if (close) {
        close(dialog);
      } else {
        dialog.EndDialog(IDCANCEL);
      }
    });
  });
  outcome.result = dialog.DoModal();
  EXPECT_TRUE(shown) << "the dialog did not show";
  return outcome;
}
