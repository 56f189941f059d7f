// main() of the window test binaries: GoogleTest inside a QApplication,
// on the offscreen platform unless QT_QPA_PLATFORM says otherwise (test
// discovery runs the binary without the test environment).
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/ui/WinApp.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  AfxConfigureToolkit();
  int result = RUN_ALL_TESTS();
  // Destroyed windows leave their widgets to the event loop; delete them.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return result;
}
