/*
 * Builds the viewer's layout as plain data; the text area ends at 38 + 157 = 195 of 202 units,
 * which leaves the same margin of 7 as at the sides.
 */
#include "app/FileViewTemplate.h"

DialogTemplate FileViewTemplate() {
  using K = ControlKind;
  DialogTemplate t;
  t.id = IDD_FILE_VIEW;
  t.caption = "Dialog";
  t.cx = 263;
  t.cy = 202;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
  t.controls = {
      {IDC_FILE_TEXT, K::kRichEdit, "", 7, 38, 249, 157,
       WS_VISIBLE | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
      {IDC_STATIC, K::kStatic, "File List", 7, 7, 24, 8, WS_VISIBLE | SS_LEFT},
      {IDC_FILE_LIST, K::kComboBox, "", 7, 16, 249, 36,
       WS_VISIBLE | CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP},
  };
  return t;
}
