/*
 * Builds the main window's layout as plain data: style sets shared by similar controls, then the
 * window's own properties, then one row per control with its id, kind, text, position, size and
 * style.
 */
#include "app/DalkDlgTemplate.h"

#include "app/Resource.h"

DialogTemplate DalkDlgTemplate() {
  // With BS_ICON the button shows a picture, so the "..." and "O" texts in the rows are not its
  // face.
  constexpr DWORD kToolButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_ICON | BS_FLAT;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  // ES_NUMBER limits typing to digits, so no sign or decimal point; an empty or too large entry
  // still has to be caught elsewhere.
  constexpr DWORD kNumberField = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER;
  constexpr DWORD kLabel = WS_VISIBLE | SS_RIGHT;
  using K = ControlKind;

  DialogTemplate t;
  t.id = IDD_DALK_DIALOG;
  t.caption = "DM_Dalk";
  t.cx = 196;
  t.cy = 110;
  // WS_SYSMENU gives the window its close box and the system menu, which also carries the
  // directions and about entries.
  t.style =
      WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
  t.exStyle = WS_EX_APPWINDOW;
  // Moving a row changes where Tab and Enter go: the steps field sits below the maximum distance
  // on screen but comes last in the tab order, after the tool buttons, so leaving it wraps round
  // to browse.
  t.controls = {
      {IDC_BROWSE, K::kPushButton, "...", 7, 0, 13, 12, kToolButton},
      {IDC_INPUT_FILE, K::kEdit, "", 38, 23, 149, 12,
       WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
      {IDC_SEMI_INTERVAL, K::kEdit, "", 101, 42, 45, 12, kNumberField},
      {IDC_BAND_WIDTH, K::kEdit, "", 101, 59, 45, 12, kNumberField},
      {IDC_MAX_DISTANCE, K::kEdit, "", 101, 75, 45, 12, kNumberField},
      {IDC_GO, K::kPushButton, "&Go!", 152, 74, 35, 12, kButton},
      {IDC_EXIT, K::kPushButton, "E&xit", 152, 91, 35, 12, kButton},
      {IDC_STATIC, K::kStatic, "Input File:", 13, 27, 22, 8, WS_VISIBLE | SS_LEFT},
      {IDC_STATIC, K::kStatic, "Band Width:", 49, 62, 40, 8, kLabel},
      {IDC_STATIC, K::kStatic, "Semivariogram Interval:", 13, 46, 74, 8, kLabel},
      {IDC_STATIC, K::kStatic, "Maximum Distance:", 27, 78, 62, 8, kLabel},
      {IDC_VIEW_FILE, K::kPushButton, "O", 35, 0, 13, 12, kToolButton},
      {IDC_PLOT, K::kPushButton, "O", 49, 0, 13, 12, kToolButton},
      {IDC_DATA_SETTINGS, K::kPushButton, "O", 21, 0, 13, 12, kToolButton},
      {IDC_STEPS, K::kEdit, "", 101, 91, 45, 12, kNumberField},
      {IDC_STATIC, K::kStatic, "Steps:", 27, 95, 62, 8, kLabel},
  };
  return t;
}
