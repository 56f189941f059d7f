// For its lifetime, HOME names a new empty folder and the file dialogs have
// no folder history: the state of a program just started from a desktop
// menu, whose working folder is somewhere else.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include "platform/base/CString.h"
#include "platform/ui/FileDialog.h"

class ScopedHomeFolder {
 public:
  ScopedHomeFolder() : previous_(qgetenv("HOME")) {
    qputenv("HOME", home_.path().toUtf8());
    ResetFileDialogStartFolder();
  }
  ~ScopedHomeFolder() {
    qputenv("HOME", previous_);
    ResetFileDialogStartFolder();
  }
  ScopedHomeFolder(const ScopedHomeFolder&) = delete;
  ScopedHomeFolder& operator=(const ScopedHomeFolder&) = delete;

  CString Path() const { return CString(home_.path().toStdString()); }
  // Makes the folder `name` in the home folder; returns its full path.
  CString MakeFolder(const char* name) const {
    QDir(home_.path()).mkdir(name);
    return CString(home_.filePath(name).toStdString());
  }

 private:
  QTemporaryDir home_;
  QByteArray previous_;
};
