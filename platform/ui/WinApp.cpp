/*
 * Runs the program from start to exit around one application object. Its constructor stores it in
 * g_app, which has to happen before AfxWinMain looks there. AfxWinMain creates the QApplication,
 * saves the remaining arguments in g_arguments and calls InitInstance, from which ParseCommandLine
 * can read them.
 */
#include "platform/ui/WinApp.h"

#include <QApplication>
#include <QFont>
#include <QWidget>
#include <algorithm>
#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/Resources.h"
#include "platform/ui/UiResponder.h"
#include "platform/ui/Wnd.h"

namespace {
CWinApp* g_app = nullptr;
std::vector<std::string> g_arguments;  // after the program's name
}  // namespace

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL /*bLast*/) {
  if (!bFlag && m_strFileName.IsEmpty()) m_strFileName = pszParam;
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* lpszAppName) : m_strAppName(lpszAppName) { g_app = this; }

CWinApp::~CWinApp() {
  // If a later object has replaced this one in g_app, that registration stays.
  if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
  // The loop runs as long as the main window exists.
  QWidget* main = m_pMainWnd ? m_pMainWnd->GetWidget() : nullptr;
  if (main != nullptr) {
    // The loop needs this explicit quit because AfxConfigureToolkit turns off quitting with the
    // last window. Without a main window widget the loop is never entered.
    QObject::connect(main, &QObject::destroyed, qApp, [] { QCoreApplication::quit(); });
    QApplication::exec();
  }
  return ExitInstance();
}

int CWinApp::ExitInstance() { return 0; }

HICON CWinApp::LoadIcon(UINT nIDResource) const { return LoadIconImage(nIDResource, 32, 32); }

CString CWinApp::GetAppName() const {
  if (!m_strAppName.IsEmpty()) return m_strAppName;
  return qApp ? CString(QCoreApplication::applicationName().toUtf8().toStdString()) : CString();
}

void CWinApp::OnHelp() { AfxMessageBox(CString("No help is available for ") + GetAppName() + "."); }

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
  for (size_t i = 0; i < g_arguments.size(); ++i) {
    const std::string& argument = g_arguments[i];
    // The length check makes a lone "-" a plain argument; "-v" is passed on as the flag "v".
    const bool flag = argument.size() > 1 && argument[0] == '-';
    rCmdInfo.ParseParam(argument.c_str() + (flag ? 1 : 0), flag, i + 1 == g_arguments.size());
  }
}

void AfxSetCommandLine(int argc, const char* const* argv) {
  // With argc 0 the range is empty, so argv may be null; with argc 3 it holds argv[1] and argv[2].
  g_arguments.assign(argv + std::min(argc, 1), argv + argc);
}

CWinApp* AfxGetApp() { return g_app; }

CString AfxGetAppName() {
  if (g_app != nullptr) return g_app->GetAppName();
  return qApp ? CString(QCoreApplication::applicationName().toUtf8().toStdString()) : CString();
}

void AfxConfigureToolkit() {
  std::setlocale(LC_NUMERIC, "C");
  // The dialogs and plots name Windows faces. Liberation Sans has Arial's
  // metrics, so texts fit the boxes their templates give them.
  for (const char* face : {"MS Sans Serif", "Arial"}) {
    // Qt tries the substitutes in this order when the named face is not installed.
    QFont::insertSubstitutions(
        QString::fromLatin1(face),
        {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Helvetica")});
  }
  QApplication::setQuitOnLastWindowClosed(false);
}

int AfxWinMain(int argc, char** argv) {
  QApplication application(argc, argv);  // takes its own options out of argv
  AfxSetCommandLine(argc, argv);
  if (argc > 0 && argv[0] != nullptr) {
    // "bin/dalk.exe" becomes "dalk", the name used when the application object has none of its
    // own.
    std::string name = std::filesystem::path(argv[0]).stem().string();
    QCoreApplication::setApplicationName(QString::fromStdString(name));
  }
  AfxConfigureToolkit();
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return 1;
  int code = app->InitInstance() ? app->Run() : app->ExitInstance();
  // Windows destroyed last leave their widgets for the event loop to delete.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return code;
}
