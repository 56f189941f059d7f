// The application-wide key router: each key press meant for a dialog or one
// of its controls goes first to the dialog's PreTranslateMessage as a
// WM_KEYDOWN (WM_SYSKEYDOWN with Alt) message.
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <optional>

#include "platform/ui/WindowParts.h"

namespace {

// The modifiers of the key being routed, for GetKeyState.
std::optional<Qt::KeyboardModifiers> g_routedModifiers;

struct KeyPair {
  int qtKey;
  UINT vk;
};
// Order matters for the way back: QtKeyOf takes the first match, so VK_TAB gives Key_Tab and
// VK_RETURN gives Key_Return, not Key_Enter.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Tab, VK_TAB},        {Qt::Key_Backtab, VK_TAB},   {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},          {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},  {Qt::Key_Delete, VK_DELETE},
};

// Digits and letters have the same codes in both sets, and function keys keep their distance from
// F1: Key_F4 gives VK_F1 + 3. The result 0 means the key has no counterpart here and is not
// routed.
UINT VirtualKeyOf(int qtKey) {
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) {
    return static_cast<UINT>(qtKey);
  }
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
    return VK_F1 + static_cast<UINT>(qtKey - Qt::Key_F1);
  }
  for (const KeyPair& pair : kKeys) {
    if (pair.qtKey == qtKey) return pair.vk;
  }
  return 0;
}

// The reverse of VirtualKeyOf. Qt reports Shift+Tab as a key of its own, so the modifiers decide
// between Tab and Backtab; 0 means no match.
int QtKeyOf(UINT vk, Qt::KeyboardModifiers modifiers) {
  if (vk == VK_TAB && (modifiers & Qt::ShiftModifier)) return Qt::Key_Backtab;
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return static_cast<int>(vk);
  if (vk >= VK_F1 && vk < VK_F1 + 12) return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
  for (const KeyPair& pair : kKeys) {
    if (pair.vk == vk) return pair.qtKey;
  }
  return 0;
}

class KeyRouter : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Returning true consumes the key press, false lets Qt deliver it as usual. While m_bDelivering
  // is set, a rewritten key passes straight through; otherwise it would be translated a second
  // time.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || m_bDelivering) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // An unhandled key press travels on to the parents; only its first stop
    // counts.
    if (event == m_lastEvent && key->key() == m_lastKey && m_lastReceiver &&
        widget != m_lastReceiver && widget->isAncestorOf(m_lastReceiver)) {
      return false;
    }
    m_lastEvent = event;
    m_lastKey = key->key();
    m_lastReceiver = widget;

    DialogWidget* dialog = DialogWidgetOf(widget);
    if (dialog == nullptr || dialog->Wnd() == nullptr) return false;
    UINT vk = VirtualKeyOf(key->key());
    if (vk == 0) return false;
    Qt::KeyboardModifiers modifiers = key->modifiers();
    // Ctrl+Alt together counts as an ordinary key press; Qt reports AltGr this way on Windows.
    bool alt = (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier);

    MSG msg;
    msg.hwnd = CWnd::FromWidget(widget);
    msg.message = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    msg.wParam = vk;
    CWnd* wnd = dialog->Wnd();
    // PreTranslateMessage may destroy the widget, which sets this guard to null.
    QPointer<QWidget> guard(widget);
    // Saved and restored because the handler may run an event loop in which another key is routed;
    // the outer key's modifiers must be back afterwards.
    std::optional<Qt::KeyboardModifiers> outer = g_routedModifiers;
    g_routedModifiers = modifiers;
    BOOL handled = wnd->PreTranslateMessage(&msg);
    g_routedModifiers = outer;
    if (handled) return true;
    if (!guard || dialog->Wnd() != wnd) return true;  // the window went away

    // From here on msg is tested rather than the Qt event, so the handler's changes to it count.
    if (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_SPACE) {
      QPoint origin = dialog->mapToGlobal(QPoint(0, 0));
      wnd->ShowSystemMenu(CPoint{origin.x(), origin.y()});
      return true;
    }
    if (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F4) {
      wnd->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
      return true;
    }
    // If Return was rewritten to VK_TAB, the widget gets Key_Tab, or Key_Backtab with Shift held.
    // The original press is consumed even when the new code has no Qt key.
    if (msg.wParam != vk) {  // rewritten: deliver the new key instead
      int qtKey = QtKeyOf(static_cast<UINT>(msg.wParam), modifiers);
      if (qtKey != 0) {
        QKeyEvent rewritten(QEvent::KeyPress, qtKey, modifiers);
        m_bDelivering = true;
        QCoreApplication::sendEvent(widget, &rewritten);
        m_bDelivering = false;
      }
      return true;
    }
    return false;
  }

 private:
  // Only compared, never dereferenced: the event may be gone by the next call.
  const QEvent* m_lastEvent = nullptr;
  int m_lastKey = 0;
  QPointer<QWidget> m_lastReceiver;
  bool m_bDelivering = false;
};

}  // namespace

// Further calls do nothing while the router lives. The application object must already exist, as
// it owns the router; once it deletes it, the QPointer turns null and a later call installs a new
// one.
void InstallKeyRouter() {
  static QPointer<KeyRouter> router;
  if (router.isNull()) {
    router = new KeyRouter(qApp);
    qApp->installEventFilter(router);
  }
}

// During routing the answer comes from the routed key's own modifiers, otherwise from Qt's current
// state. A held key gives -128, which has the high bit set and so tests as negative; keys other
// than these three give 0.
SHORT GetKeyState(int nVirtKey) {
  Qt::KeyboardModifiers modifiers =
      g_routedModifiers ? *g_routedModifiers : QGuiApplication::keyboardModifiers();
  Qt::KeyboardModifier wanted;
  switch (nVirtKey) {
    case VK_SHIFT:
      wanted = Qt::ShiftModifier;
      break;
    case VK_CONTROL:
      wanted = Qt::ControlModifier;
      break;
    case VK_MENU:
      wanted = Qt::AltModifier;
      break;
    default:
      return 0;
  }
  return (modifiers & wanted) ? static_cast<SHORT>(-128) : 0;
}
