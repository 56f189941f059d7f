// Message maps: a per-class static table that routes a window's messages
// and its controls' notifications to member handlers. A class declares its
// table with DECLARE_MESSAGE_MAP() and defines it in its .cpp file:
//
//   class CDalkDlg : public CDialog {
//     ...
//    protected:
//     afx_msg void OnGo();
//     afx_msg void OnKillFocusInterval();
//     afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
//     afx_msg void OnPaint();
//     DECLARE_MESSAGE_MAP()
//   };
//
//   BEGIN_MESSAGE_MAP(CDalkDlg, CDialog)
//     ON_WM_SYSCOMMAND()
//     ON_WM_PAINT()
//     ON_EN_KILLFOCUS(1002, &CDalkDlg::OnKillFocusInterval)
//     ON_BN_CLICKED(1005, &CDalkDlg::OnGo)
//   END_MESSAGE_MAP()
//
// A message goes to the first matching entry of the class's table, then of
// its base class's table, and so on; with no entry it gets the default
// processing of CWnd/CDialog (see Wnd.h). The ON_WM_xxx() entries call the
// handler of the standard name and signature:
//   ON_WM_PAINT()         void OnPaint()
//   ON_WM_CLOSE()         void OnClose()
//   ON_WM_SYSCOMMAND()    void OnSysCommand(UINT nID, LPARAM lParam)
//   ON_WM_QUERYDRAGICON() HCURSOR OnQueryDragIcon()
//   ON_WM_CTLCOLOR()      HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
//   ON_WM_CONTEXTMENU()   void OnContextMenu(CWnd* pWnd, CPoint screenPoint)
// The control entries take the control id and a `void ()` member:
//   ON_BN_CLICKED, ON_EN_KILLFOCUS, ON_CBN_SELCHANGE, ON_LBN_SELCHANGE, and
//   ON_COMMAND for menu commands (code 0, as BN_CLICKED).
#pragma once

#include "platform/ui/WinTypes.h"

class CDC;
class CWnd;
class CCmdTarget;

#define afx_msg

// One table row. `handler` receives the object the table belongs to.
struct MessageMapEntry {
  UINT message;  // WM_xxx; 0 ends the table
  UINT code;     // notification code for WM_COMMAND, else 0
  int id;        // control or command id for WM_COMMAND, else 0
  LRESULT (*handler)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);
};

struct MessageMap {
  const MessageMap* (*base)();  // null for the root
  const MessageMapEntry* entries;
};

// The root of every message map: CWnd and CWinApp derive from it.
class CCmdTarget {
 public:
  CCmdTarget() = default;
  virtual ~CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;

  // The handler entry for a message, searching this class's table and then
  // its bases'; null when no table has one.
  const MessageMapEntry* FindMessageEntry(UINT message, UINT code, int id) const;

 protected:
  virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }
  static const MessageMap* GetThisMessageMap();
};

// Packing of the extra arguments of WM_CTLCOLOR and WM_CONTEXTMENU. The
// toolkit never asks for control colours, so nothing sends WM_CTLCOLOR; its
// entry is kept: the plot window's message map names it.
struct CtlColorArgs {
  CDC* pDC;
  CWnd* pWnd;
  UINT nCtlColor;
};
constexpr LPARAM PointToLParam(CPoint pt) {
  return static_cast<LPARAM>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(pt.y)) << 32) |
                             static_cast<std::uint32_t>(pt.x));
}
constexpr CPoint LParamToPoint(LPARAM value) {
  auto bits = static_cast<std::uint64_t>(value);
  return CPoint{static_cast<int>(static_cast<std::int32_t>(bits & 0xFFFFFFFFu)),
                static_cast<int>(static_cast<std::int32_t>(bits >> 32))};
}

namespace message_map_detail {

template <class F>
struct MemberOf;
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...)> {
  using type = C;
};
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...) const> {
  using type = C;
};
template <auto F>
using ClassOf = typename MemberOf<decltype(F)>::type;

template <auto F>
LRESULT Void(CCmdTarget* t, WPARAM, LPARAM) {
  (static_cast<ClassOf<F>*>(t)->*F)();
  return 0;
}
template <auto F>
LRESULT SysCommand(CCmdTarget* t, WPARAM w, LPARAM l) {
  (static_cast<ClassOf<F>*>(t)->*F)(static_cast<UINT>(w), l);
  return 0;
}
template <auto F>
LRESULT QueryDragIcon(CCmdTarget* t, WPARAM, LPARAM) {
  return reinterpret_cast<LRESULT>((static_cast<ClassOf<F>*>(t)->*F)());
}
template <auto F>
LRESULT CtlColor(CCmdTarget* t, WPARAM, LPARAM l) {
  const auto* args = reinterpret_cast<const CtlColorArgs*>(l);
  return reinterpret_cast<LRESULT>(
      (static_cast<ClassOf<F>*>(t)->*F)(args->pDC, args->pWnd, args->nCtlColor));
}
template <auto F>
LRESULT ContextMenu(CCmdTarget* t, WPARAM w, LPARAM l) {
  (static_cast<ClassOf<F>*>(t)->*F)(reinterpret_cast<CWnd*>(w), LParamToPoint(l));
  return 0;
}

}  // namespace message_map_detail

#define DECLARE_MESSAGE_MAP()                       \
 protected:                                         \
  const MessageMap* GetMessageMap() const override; \
  static const MessageMap* GetThisMessageMap();

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const MessageMap* theClass::GetThisMessageMap() {                                 \
    using ThisClass [[maybe_unused]] = theClass;                                    \
    using TheBaseClass = baseClass;                                                 \
    static const MessageMapEntry entries[] = {
#define END_MESSAGE_MAP()                                                 \
  { 0, 0, 0, nullptr }                                                    \
  }                                                                       \
  ;                                                                       \
  static const MessageMap map{&TheBaseClass::GetThisMessageMap, entries}; \
  return &map;                                                            \
  }

#define ON_COMMAND(id, memberFxn) \
  {WM_COMMAND, 0, static_cast<int>(id), &message_map_detail::Void<memberFxn>},
#define ON_CONTROL(code, id, memberFxn) \
  {WM_COMMAND, (code), static_cast<int>(id), &message_map_detail::Void<memberFxn>},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)

#define ON_WM_PAINT() {WM_PAINT, 0, 0, &message_map_detail::Void<&ThisClass::OnPaint>},
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, &message_map_detail::Void<&ThisClass::OnClose>},
#define ON_WM_SYSCOMMAND() \
  {WM_SYSCOMMAND, 0, 0, &message_map_detail::SysCommand<&ThisClass::OnSysCommand>},
#define ON_WM_QUERYDRAGICON() \
  {WM_QUERYDRAGICON, 0, 0, &message_map_detail::QueryDragIcon<&ThisClass::OnQueryDragIcon>},
#define ON_WM_CTLCOLOR() {WM_CTLCOLOR, 0, 0, &message_map_detail::CtlColor<&ThisClass::OnCtlColor>},
#define ON_WM_CONTEXTMENU() \
  {WM_CONTEXTMENU, 0, 0, &message_map_detail::ContextMenu<&ThisClass::OnContextMenu>},
