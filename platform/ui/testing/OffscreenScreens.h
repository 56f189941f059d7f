// The screens of Qt's offscreen platform, set for a test. While a
// ScopedOffscreenScreens lives, the platform has exactly the screens given:
// each a rectangle of the virtual desktop in pixels, the first the primary
// one, at the resolution the first screen had; on the offscreen platform a
// screen's work area is all of it. Its end brings back the screens there
// were. On another platform it changes nothing and Active() is false.
#pragma once

#include <QJsonObject>
#include <QRect>
#include <vector>

class ScopedOffscreenScreens {
 public:
  explicit ScopedOffscreenScreens(const std::vector<QRect>& screens);
  ~ScopedOffscreenScreens();
  ScopedOffscreenScreens(const ScopedOffscreenScreens&) = delete;
  ScopedOffscreenScreens& operator=(const ScopedOffscreenScreens&) = delete;

  bool Active() const { return active_; }

 private:
  QJsonObject previous_;
  bool active_ = false;
};
