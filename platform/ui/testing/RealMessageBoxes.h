// For its lifetime, message boxes are the real Qt boxes (no responder) and
// each one is closed by a key press on its focused button once it is the
// active window, as a user closes it. The texts of the boxes are kept.
#pragma once

#include <QTimer>
#include <string>
#include <vector>

class UiResponder;

class RealMessageBoxes {
 public:
  // `key` closes each box (Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space).
  explicit RealMessageBoxes(int key);
  ~RealMessageBoxes();
  RealMessageBoxes(const RealMessageBoxes&) = delete;
  RealMessageBoxes& operator=(const RealMessageBoxes&) = delete;

  // The texts of the boxes closed so far, in order.
  std::vector<std::string> texts;

 private:
  UiResponder* previousResponder_;
  QTimer poll_;
};
