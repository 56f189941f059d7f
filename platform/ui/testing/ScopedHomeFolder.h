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
  ScopedHomeFolder() : m_previous(qgetenv("HOME")) {
    qputenv("HOME", m_home.path().toUtf8());
    ResetFileDialogStartFolder();
  }
  ~ScopedHomeFolder() {
    qputenv("HOME", m_previous);
    ResetFileDialogStartFolder();
  }
  ScopedHomeFolder(const ScopedHomeFolder&) = delete;
  ScopedHomeFolder& operator=(const ScopedHomeFolder&) = delete;

  CString Path() const { return CString(m_home.path().toStdString()); }
  // Makes the folder `name` in the home folder; returns its full path.
  CString MakeFolder(const char* name) const {
    QDir(m_home.path()).mkdir(name);
    return CString(m_home.filePath(name).toStdString());
  }

 private:
  QTemporaryDir m_home;
  QByteArray m_previous;
};
