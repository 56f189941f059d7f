#include "plot/DirectionsDlgTemplate.h"

DialogTemplate DirectionsDlgTemplate() {
  constexpr DWORD kLabel = WS_VISIBLE | SS_RIGHT | SS_CENTERIMAGE;
  constexpr ControlAnchors kAlongTheBottom{0, 100, 100, 100};
  using K = ControlKind;

  DialogTemplate t;
  t.id = 108;
  t.caption = "Directions and Map";
  t.cx = 420;
  t.cy = 286;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME |
            DS_MODALFRAME | DS_CENTER | DS_SETFONT;
  t.controls = {
      {IDC_STATIC, K::kStatic, "Property:", 7, 7, 34, 12, kLabel},
      {IDC_DIR_PROPERTY, K::kComboBox, "", 44, 7, 100, 120,
       WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
      {IDC_STATIC, K::kStatic, "Azimuths:", 152, 7, 38, 12, kLabel},
      {IDC_DIR_AZIMUTHS, K::kEdit, "", 193, 7, 120, 12,
       WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP},
      {IDC_DIR_APPLY, K::kPushButton, "&Apply", 317, 6, 44, 14, WS_VISIBLE | WS_TABSTOP},
      // The map and the directional semivariograms share the room the window
      // gains; the estimate and the buttons keep to the bottom.
      {IDC_DIR_MAP, K::kDrawingArea, "", 7, 26, 200, 190, 0, 0, {0, 0, 50, 100}},
      {IDC_DIR_SERIES, K::kDrawingArea, "", 213, 26, 200, 190, 0, 0, {50, 0, 100, 100}},
      // Room for the longest estimate's four lines at the window's smallest.
      {IDC_DIR_ESTIMATE, K::kDrawingArea, "", 7, 221, 406, 40, 0, 0, kAlongTheBottom},
      // No default button: Enter never closes the window.
      {IDC_DIR_COPY, K::kPushButton, "&Copy", 253, 266, 44, 14, WS_VISIBLE | WS_TABSTOP, 0,
       kAnchorLowerRight},
      {IDC_DIR_SAVE, K::kPushButton, "&Save Picture...", 301, 266, 64, 14, WS_VISIBLE | WS_TABSTOP,
       0, kAnchorLowerRight},
      {IDCANCEL, K::kPushButton, "Close", 369, 266, 44, 14, WS_VISIBLE | WS_TABSTOP, 0,
       kAnchorLowerRight},
  };
  return t;
}
