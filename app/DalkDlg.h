// CDalkDlg: the main window (template 102). It owns the loaded point table,
// the four lag parameters and the input and result paths, and wires the
// user's actions to loading, the data settings dialog, the parameter rules,
// the analysis run, the file viewer and the plot windows. In this window
// Enter moves the focus like Tab and Escape does nothing. A run that takes
// more than half a second shows a progress dialog with Cancel; closing the
// window during a run cancels the run first.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/input/LagParameters.h"
#include "analysis/input/RunPoints.h"
#include "analysis/run/RunReport.h"
#include "analysis/semivariogram/Semivariogram.h"
#include "core/DataFile.h"
#include "platform/base/CString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ToolTipCtrl.h"

class CProgressDlg;

class CDalkDlg : public CDialog {
 public:
  explicit CDalkDlg(CWnd* pParent = nullptr);
  // Writes the trace line "Deconstruct Dalkdlg\n" before the members go.
  ~CDalkDlg() override;

  // The lag parameter defaults from the half-diagonal of the table's point
  // extent. Sets the members only; the caller writes them into the fields.
  void SetDefaultLagParameters();

  // The loaded point table.
  const CDataFile& GetData() const { return m_data; }

  // Opens the point file `path` (a full path) as if it had been chosen with
  // the browse button, once the window shows: the file named on the command
  // line. Call before DoModal.
  void OpenOnStart(const CString& path) { m_strStartFile = path; }

  CButton m_btnViewFile;      // 1007
  CButton m_btnBrowse;        // 1001
  CButton m_btnPlot;          // 1008
  CButton m_btnGo;            // 1005
  CButton m_btnDataSettings;  // 1009
  CButton m_btnExit;          // 1006
  float m_fBandWidth;         // 1003, metres
  CString m_strInputFile;     // 1000, full path of the point file
  CString m_strOutputFile;    // full path of the result file
  float m_fMaxDistance;       // 1004, metres
  float m_fInterval;          // 1002, metres
  int m_nSteps;               // 1010

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;

  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnPaint();
  afx_msg HCURSOR OnQueryDragIcon();
  afx_msg void OnKillFocusInterval();
  afx_msg void OnKillFocusBandWidth();
  afx_msg void OnGo();
  afx_msg void OnBrowse();
  afx_msg void OnKillFocusInputFile();
  afx_msg void OnKillFocusMaxDistance();
  afx_msg void OnClose();
  afx_msg void OnExit();
  afx_msg void OnViewFile();
  afx_msg void OnPlot();
  afx_msg void OnDataSettings();
  afx_msg void OnKillFocusSteps();
  afx_msg void OnOpenStartFile();
  // Opens the directions and map window for the points and lag parameters
  // of the window, once the run's checks pass (their refusal otherwise).
  void OnDirectionsAndMap();
  // The same for the kriging map window, its first property kriged with
  // its best fit.
  void OnKrigingMap();

  DECLARE_MESSAGE_MAP()

  HICON m_hIcon;
  CDataFile m_data;
  CToolTipCtrl m_toolTips;  // the tips of the four tool buttons

 private:
  // The four parameter members as one value for the rules, and back.
  LagParameters GetLagParameters() const;
  void SetLagParameters(const LagParameters& p);
  // Reads all fields, applies `rule` to the parameters and writes them all
  // back, unless the read was refused (the refused field keeps the focus and
  // its text) or the rule returns false (it then changed nothing).
  void ApplyLeaveRule(bool (*rule)(LagParameters&));
  // Disables Go!, the file viewer, the plot and the data settings buttons:
  // the state before the first successful load.
  void DisableTableActions();
  // "Directions and Map..." and "Kriging Map..." are enabled while a point
  // file is loaded and a property is chosen.
  void UpdateMapEntries();
  // The points of the window's table with its lag parameters, checked as a
  // run checks them, or null once their refusal is told.
  std::shared_ptr<const RunPoints> CheckedPoints();
  // The browse sequence once a path has been chosen: loads it, then runs
  // the data settings, or tells the user it cannot be loaded.
  void OpenPointFile(const CString& path);

  CString m_strStartFile;  // to open once the window shows; empty for none
  // While Go! runs: its progress dialog, and whether the window closes once
  // the run has stopped.
  CProgressDlg* m_pRun = nullptr;
  bool m_bCloseAfterRun = false;
  // Where the last plot window was placed; the next one cascades from it.
  std::optional<CRect> m_lastPlotWindow;
  // The result file of the last written run, its points, which its plot
  // windows check their fits over and krige, or why they cannot check them
  // (too many points for kriging with all of them); and its result as it
  // made it, with its lag parameters, which their fits take.
  CString m_strRunResult;
  std::shared_ptr<const RunPoints> m_runPoints;
  CString m_strRunUnchecked;
  std::shared_ptr<const Semivariogram> m_runResult;
  LagParameters m_runLags;
  std::string m_runCrs;  // the coordinate reference system of its points
  void KeepRun(RunReport& report, const LagParameters& lags);
};
