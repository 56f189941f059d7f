/*
 * Builds the Fit Model dialog's template in code, each label in a row with its field and a note on
 * the accepted words under the field.
 */
#include "plot/FitModelDlgTemplate.h"

DialogTemplate FitModelDlgTemplate() {
  constexpr DWORD kLabel = WS_VISIBLE | SS_RIGHT | SS_CENTERIMAGE;
  constexpr DWORD kNote = WS_VISIBLE | SS_LEFT;
  using K = ControlKind;
  DialogTemplate t;
  t.id = 120;
  t.caption = "Fit Model";
  t.cx = 280;
  t.cy = 112;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
  // The order counts: by the Win32 rule a label's & key goes to the control after it, so each
  // label stands right before its field. Notes and buttons share a right edge at 273, 7 short of
  // the width of 280: 54 + 219 for the notes, 223 + 50 for Cancel.
  t.controls = {
      {IDC_STATIC, K::kStatic, "&Model:", 7, 7, 44, 12, kLabel},
      {IDC_FIT_KINDS, K::kComboBox, "", 54, 7, 120, 120,
       WS_VISIBLE | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP},
      {IDC_STATIC, K::kStatic,
       "A nugget and one or two of sph, exp, gau, mat, ste, pow, hol (exp+sph); mat:1.5 fixes "
       "kappa, mat fits it; best: the best of one.",
       54, 22, 219, 18, kNote},
      {IDC_STATIC, K::kStatic, "&Fixed parts:", 7, 46, 44, 12, kLabel},
      {IDC_FIT_FIXED, K::kEdit, "", 54, 46, 120, 12,
       WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP},
      {IDC_STATIC, K::kStatic,
       "NAME=VALUE, ...: nugget, psill, range, psill2, range2 (nugget=0, range=800); blank: "
       "every part fitted.",
       54, 61, 219, 18, kNote},
      {IDOK, K::kPushButton, "OK", 169, 91, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
      {IDCANCEL, K::kPushButton, "Cancel", 223, 91, 50, 14, WS_VISIBLE | WS_TABSTOP},
  };
  return t;
}
