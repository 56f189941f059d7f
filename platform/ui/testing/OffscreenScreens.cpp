/*
 * Swaps the offscreen platform's screen list for the one a test asks for, and swaps it back when
 * the scope ends. The constructor reads the current configuration through the platform's native
 * interface, keeps it, and applies a copy with a new "screens" array. The destructor applies the
 * kept one, but only if the constructor got that far.
 */
#include "platform/ui/testing/OffscreenScreens.h"

#include <qpa/qplatformnativeinterface.h>
#include <qpa/qwindowsysteminterface.h>

#include <QGuiApplication>
#include <QJsonArray>

namespace {

// The offscreen platform's own entry points for its configuration (a JSON
// object whose "screens" array lists name, x, y, width, height and the
// resolution of each screen).
using GetConfiguration = QJsonObject (*)(QPlatformNativeInterface*);
using SetConfiguration = void (*)(const QJsonObject&, QPlatformNativeInterface*);

// Null on other platforms, which makes the constructor return before it changes anything.
QPlatformNativeInterface* Native() {
  return QGuiApplication::platformName() == "offscreen" ? QGuiApplication::platformNativeInterface()
                                                        : nullptr;
}

void Configure(QPlatformNativeInterface* native, const QJsonObject& configuration) {
  const auto set =
      reinterpret_cast<SetConfiguration>(native->nativeResourceForIntegration("setConfiguration"));
  set(configuration, native);
  // The screens change once their events are delivered.
  QWindowSystemInterface::flushWindowSystemEvents();
}

}  // namespace

ScopedOffscreenScreens::ScopedOffscreenScreens(const std::vector<QRect>& screens) {
  QPlatformNativeInterface* native = Native();
  if (native == nullptr || screens.empty()) return;
  const auto get =
      reinterpret_cast<GetConfiguration>(native->nativeResourceForIntegration("configuration"));
  // Both entry points are checked here because Configure calls the setter without a check of its
  // own.
  if (get == nullptr || native->nativeResourceForIntegration("setConfiguration") == nullptr) return;
  previous_ = get(native);
  // Each new screen starts as a copy of the first present one, so keys not overwritten below keep
  // its values.
  const QJsonObject model = previous_["screens"].toArray().first().toObject();
  QJsonArray list;
  for (size_t i = 0; i < screens.size(); ++i) {
    QJsonObject screen = model;
    screen["name"] = QString("screen %1").arg(i + 1);
    screen["x"] = screens[i].x();
    screen["y"] = screens[i].y();
    screen["width"] = screens[i].width();
    screen["height"] = screens[i].height();
    list.append(screen);
  }
  QJsonObject configuration = previous_;
  configuration["screens"] = list;
  Configure(native, configuration);
  active_ = true;
}

ScopedOffscreenScreens::~ScopedOffscreenScreens() {
  if (active_) Configure(Native(), previous_);
}
