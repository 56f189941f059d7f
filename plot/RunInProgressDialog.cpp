/*
 * Runs an analysis as the task of a progress dialog and reduces its end to one outcome, with a
 * message box for a run that was cancelled or refused.
 */
#include "plot/RunInProgressDialog.h"

#include "platform/ui/ProgressDlg.h"
#include "platform/ui/Wnd.h"

namespace {

constexpr char kCancelled[] = "The run was cancelled.";

}  // namespace

WindowRunOutcome RunInProgressDialog(CWnd& owner, const char* caption, RunRequest& request,
                                     RunReport& report) {
  CProgressDlg progress(caption, &owner);
  const bool finished = progress.Run([&request, &report](ProgressTask& task) {
    // Both hooks refer to this dialog's task, so they are set anew for each run.
    request.control.cancel = &task.CancelFlag();
    request.control.progress = [&task](const RunProgress& done) { task.SetShare(done.share); };
    report = RunAnalysis(request);
  });
  // Tested before the refusal below, so a cancelled run never shows its report's text.
  if (!finished || progress.Running() || report.outcome == RunOutcome::kCancelled) {
    owner.MessageBox(kCancelled);
    return WindowRunOutcome::kCancelled;
  }
  if (report.outcome != RunOutcome::kWritten) {
    owner.MessageBox(report.Text());
    return WindowRunOutcome::kRefused;
  }
  return WindowRunOutcome::kWritten;
}
