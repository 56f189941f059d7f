#include "plot/DrawDlgTemplate.h"

DialogTemplate DrawDlgTemplate() {
  constexpr DWORD kLabel = WS_VISIBLE | SS_RIGHT | SS_CENTERIMAGE | WS_GROUP;
  constexpr DWORD kValue = WS_VISIBLE | SS_LEFT | WS_BORDER | WS_GROUP;
  constexpr DWORD kRegion = WS_DISABLED | BS_FLAT | WS_TABSTOP;
  constexpr DWORD kHiddenEdit = ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
  // The drawing grows with the window: the plot area and the redraw area
  // both ways, the strips along it (the bottom one moving down), and the
  // series list keeps its width.
  constexpr ControlAnchors kTaller{0, 0, 0, 100};
  constexpr ControlAnchors kWider{0, 0, 100, 0};
  using K = ControlKind;

  DialogTemplate t;
  t.id = 106;
  t.caption = "Dalk Plot";
  t.cx = 320;
  t.cy = 199;
  // Resizable and maximisable: the drawing grows with the window.
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME |
            DS_MODALFRAME | DS_CENTER | DS_SETFONT;
  t.controls = {
      {IDC_LIST_ITEMS, K::kListBox, "", 9, 73, 41, 117,
       WS_VISIBLE | LBS_MULTIPLESEL | LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, WS_EX_STATICEDGE,
       kTaller},
      {IDC_STATIC, K::kStatic, "INTERVAL:", 9, 10, 36, 8, kLabel},
      {IDC_INTERVAL, K::kStatic, "", 9, 19, 41, 11, kValue},
      {IDC_STATIC, K::kStatic, "MAX:", 9, 35, 17, 8, kLabel},
      {IDC_MAX, K::kStatic, "", 9, 44, 41, 11, kValue},
      {IDC_STATIC, K::kStatic, "ITEMS:", 9, 63, 23, 8, kLabel},
      {IDC_PLOT_AREA, K::kPushButton, "", 76, 18, 232, 159, kRegion, 0, kAnchorGrow},
      {IDC_LEFT_TITLE, K::kPushButton, "", 52, 18, 16, 159, kRegion, 0, kTaller},
      {IDC_BOTTOM_TITLE, K::kPushButton, "", 76, 184, 232, 14, kRegion, 0, {0, 100, 100, 100}},
      {IDC_VALUE_SCALE, K::kPushButton, "", 69, 18, 9, 159, kRegion, 0, kTaller},
      {IDC_TOP_TITLE, K::kPushButton, "", 76, 4, 232, 14, kRegion, 0, kWider},
      {IDC_EDIT1, K::kEdit, "", 7, 187, 17, 12, kHiddenEdit},
      {IDC_EDIT2, K::kEdit, "", 26, 187, 17, 12, kHiddenEdit},
      {IDC_EDIT3, K::kEdit, "", 46, 187, 17, 12, kHiddenEdit},
      {IDC_REDRAW_AREA, K::kPushButton, "Button1", 51, 4, 262, 181, WS_TABSTOP, 0, kAnchorGrow},
  };
  return t;
}
