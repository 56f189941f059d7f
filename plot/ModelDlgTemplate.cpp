/*
 * Returns the layout as a plain value built afresh on each call, with both text lines empty, so
 * their words have to be set at run time.
 */
#include "plot/ModelDlgTemplate.h"

DialogTemplate ModelDlgTemplate() {
  constexpr ControlAnchors kWider{0, 0, 100, 0};
  using K = ControlKind;
  DialogTemplate t;
  t.id = 107;
  t.caption = "Model Parameters";
  // The table's 466 units and a margin of 7 on either side make 480; below, the buttons end at 101
  // + 14 = 115, which leaves 7 of the 122.
  t.cx = 480;
  t.cy = 122;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
  t.controls = {
      {IDC_MODEL_TABLE, K::kListView, "", 7, 7, 466, 77,
       WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0,
       kWider},
      {IDC_MODEL_FITTED, K::kStatic, "", 7, 88, 356, 8, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0,
       kWider},
      {IDC_MODEL_NOTE, K::kStatic, "", 7, 98, 356, 18, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0,
       kWider},
      {IDC_COPY_TABLE, K::kPushButton, "&Copy", 369, 101, 50, 14, WS_VISIBLE | WS_TABSTOP, 0,
       kAnchorLowerRight},
      {IDCANCEL, K::kPushButton, "Close", 423, 101, 50, 14,
       WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, kAnchorLowerRight},
  };
  return t;
}
