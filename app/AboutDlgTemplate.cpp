/*
 * Fills in the about box's frame and controls and returns them by value.
 */
#include "app/AboutDlgTemplate.h"

#include "app/Resource.h"

DialogTemplate AboutDlgTemplate() {
  using K = ControlKind;
  DialogTemplate t;
  t.id = IDD_ABOUTBOX;
  t.caption = "About Dalk";
  t.cx = 235;
  t.cy = 55;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  // The button ends at 178 + 50 = 228, leaving 7 of the 235 units.
  t.controls = {
      {IDC_STATIC, K::kIcon, "128", 11, 17, 20, 20, WS_VISIBLE | SS_ICON},
      {IDC_STATIC, K::kStatic, "Dalk Version 1.0", 40, 10, 119, 8,
       WS_VISIBLE | SS_LEFT | SS_NOPREFIX},
      {IDOK, K::kPushButton, "OK", 178, 7, 50, 14,
       WS_VISIBLE | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
  };
  return t;
}
