#include "app/LayerDlgTemplate.h"

DialogTemplate LayerDlgTemplate() {
  using K = ControlKind;
  DialogTemplate t;
  t.id = IDD_LAYER_DIALOG;
  t.caption = "Choose a Layer";
  t.cx = 180;
  t.cy = 130;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
  t.controls = {
      // Its text (kLayerQuestion) is set when the dialog opens: a label of
      // two lines is laid out as one while the template is built.
      {IDC_LAYER_QUESTION, K::kStatic, "", 7, 7, 166, 18, WS_VISIBLE | SS_LEFT | SS_NOPREFIX},
      {IDC_LAYER_LIST, K::kListBox, "", 7, 28, 166, 74,
       WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY},
      {IDOK, K::kPushButton, "OK", 69, 109, 50, 14,
       WS_VISIBLE | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
      {IDCANCEL, K::kPushButton, "Cancel", 123, 109, 50, 14, WS_VISIBLE | WS_TABSTOP},
  };
  return t;
}
