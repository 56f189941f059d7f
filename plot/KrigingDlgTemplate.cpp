/*
 * Builds the in-memory description of a resizable dialog: shared style and anchor constants first,
 * then the window's own properties, then the list of its controls. It holds no state and creates
 * no window; each call returns a fresh template by value. Code elsewhere finds the controls by the
 * ids given here.
 */
#include "plot/KrigingDlgTemplate.h"

DialogTemplate KrigingDlgTemplate() {
  // SS_CENTERIMAGE centres the text vertically, so a label lines up with the field of the same
  // height beside it.
  constexpr DWORD kLabel = WS_VISIBLE | SS_RIGHT | SS_CENTERIMAGE;
  // ES_AUTOHSCROLL lets an entry run on past the field's width, as a long nested model does.
  constexpr DWORD kField = WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP;
  // A combo box's height includes its dropped list: Kind starts at 26 with height 60, past the
  // Mean row at 42.
  constexpr DWORD kList = WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
  // Anchors give the percentage of the window's growth that the left, top, right and bottom edges
  // move by; here only the right edge moves.
  constexpr ControlAnchors kWider{0, 0, 100, 0};
  constexpr ControlAnchors kAlongTheBottom{0, 100, 100, 100};
  using K = ControlKind;

  DialogTemplate t;
  t.id = 109;
  t.caption = "Kriging Map";
  // The rightmost controls end at 443 (136 + 307 for the map), which leaves a margin of 7.
  t.cx = 450;
  t.cy = 302;
  // Without WS_VISIBLE the window stays hidden until it is shown explicitly.
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME |
            DS_MODALFRAME | DS_CENTER | DS_SETFONT;
  // The order here is the tab order, and WS_GROUP on Prediction starts the radio group that
  // Variance, next in the list, belongs to.
  t.controls = {
      {IDC_STATIC, K::kStatic, "Property:", 7, 7, 34, 12, kLabel},
      {IDC_KRIG_PROPERTY, K::kComboBox, "", 44, 7, 85, 120, kList},
      {IDC_STATIC, K::kStatic, "Model:", 136, 7, 26, 12, kLabel},
      // Empty: each property's best fit.
      {IDC_KRIG_MODEL, K::kEdit, "", 165, 7, 278, 12, kField, 0, kWider},
      {IDC_STATIC, K::kStatic, "Kind:", 7, 26, 30, 12, kLabel},
      {IDC_KRIG_KIND, K::kComboBox, "", 40, 26, 89, 60, kList},
      {IDC_STATIC, K::kStatic, "Mean:", 7, 42, 30, 12, kLabel},
      {IDC_KRIG_MEAN, K::kEdit, "", 40, 42, 89, 12, kField},
      // Empty fields take the defaults: all points up to 2000 of them,
      // else the 30 nearest; no radius, no minimum, no quadrant rule.
      {IDC_STATIC, K::kGroupBox, "Neighbourhood", 7, 59, 122, 82, WS_VISIBLE | BS_GROUPBOX},
      {IDC_STATIC, K::kStatic, "Nearest:", 12, 72, 62, 12, kLabel},
      {IDC_KRIG_NEAREST, K::kEdit, "", 78, 72, 45, 12, kField},
      {IDC_STATIC, K::kStatic, "Search radius (m):", 12, 88, 62, 12, kLabel},
      {IDC_KRIG_RADIUS, K::kEdit, "", 78, 88, 45, 12, kField},
      {IDC_STATIC, K::kStatic, "Minimum:", 12, 104, 62, 12, kLabel},
      {IDC_KRIG_MINIMUM, K::kEdit, "", 78, 104, 45, 12, kField},
      {IDC_STATIC, K::kStatic, "Per quadrant:", 12, 120, 62, 12, kLabel},
      {IDC_KRIG_QUADRANT, K::kEdit, "", 78, 120, 45, 12, kField},
      {IDC_STATIC, K::kStatic, "Cell size:", 7, 148, 36, 12, kLabel},
      {IDC_KRIG_CELL, K::kEdit, "", 46, 148, 58, 12, kField},
      {IDC_KRIG_CELL_UNIT, K::kStatic, "m", 107, 148, 22, 12,
       WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE},
      {IDC_KRIG_KRIGE, K::kPushButton, "&Krige", 40, 166, 89, 14, WS_VISIBLE | WS_TABSTOP},
      {IDC_STATIC, K::kStatic, "Show:", 7, 188, 30, 10, kLabel},
      {IDC_KRIG_PREDICTION, K::kRadioButton, "&Prediction", 40, 188, 50, 10,
       WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
      {IDC_KRIG_VARIANCE, K::kRadioButton, "&Variance", 40, 200, 50, 10,
       WS_VISIBLE | BS_AUTORADIOBUTTON},
      // The map takes the room the window gains; the notes and the buttons
      // keep to the bottom.
      {IDC_KRIG_MAP, K::kDrawingArea, "", 136, 26, 307, 222, 0, 0, kAnchorGrow},
      {IDC_KRIG_NOTES, K::kStatic, "", 136, 252, 307, 24, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0,
       kAlongTheBottom},
      // No default button: Enter never closes the window.
      {IDC_KRIG_SAVE_TIFF, K::kPushButton, "Save &GeoTIFF...", 253, 281, 64, 14,
       WS_VISIBLE | WS_TABSTOP, 0, kAnchorLowerRight},
      {IDC_KRIG_SAVE_PICTURE, K::kPushButton, "&Save Picture...", 321, 281, 64, 14,
       WS_VISIBLE | WS_TABSTOP, 0, kAnchorLowerRight},
      {IDCANCEL, K::kPushButton, "Close", 389, 281, 54, 14, WS_VISIBLE | WS_TABSTOP, 0,
       kAnchorLowerRight},
  };
  return t;
}
