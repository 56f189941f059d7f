/*
 * Describes the data settings dialog as plain data: position, size, style and fixed text of each
 * control, in dialog units. One function returns the base layout; the other takes a copy of it,
 * appends optional rows below its bottom edge and raises the height to fit them. Controls that
 * show values of a table start with empty text here. No state is shared, so a caller may change
 * the template it gets.
 */
#include "app/DataDlgTemplate.h"

#include <algorithm>

#include "app/Resource.h"

DialogTemplate DataDlgTemplate() {
  constexpr DWORD kLabel = WS_VISIBLE | SS_RIGHT;
  constexpr DWORD kValue = WS_VISIBLE | SS_LEFT | WS_BORDER;
  constexpr DWORD kFrame = WS_VISIBLE | BS_GROUPBOX;
  // CBS_DROPDOWNLIST lets the user pick an entry but not type one, so a choice is a listed column.
  constexpr DWORD kColumnChoice = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
  using K = ControlKind;

  DialogTemplate t;
  t.id = IDD_DATA_DIALOG;
  t.caption.assign(1, 'i');  // assigning "i" trips a false -Wrestrict in GCC 12
  t.cx = 184;
  // The lowest controls, the property list's frame (84 + 112) and OK (182 + 14), both end at 196,
  // which leaves 7 units of margin. The footer rows start at this height.
  t.cy = 203;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
  // Order matters: WS_GROUP on the first radio button opens a group and the one on OK ends it, so
  // the two radio buttons exclude each other. A control put between them would join their group.
  t.controls = {
      {IDC_RADIO_XY, K::kRadioButton, "x,y", 106, 97, 24, 10,
       WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP},
      {IDC_RADIO_LONLAT, K::kRadioButton, "Longitude,Latitude", 105, 107, 65, 10,
       WS_VISIBLE | BS_AUTORADIOBUTTON},
      {IDC_OK_BUTTON, K::kPushButton, "OK", 111, 182, 50, 14,
       WS_VISIBLE | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
      {IDC_X_COL, K::kComboBox, "", 99, 138, 76, 38, kColumnChoice},
      {IDC_Y_COL, K::kComboBox, "", 99, 164, 76, 33, kColumnChoice},
      {IDC_PROPERTIES, K::kListBox, "", 8, 90, 84, 105,
       WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_MULTIPLESEL | LBS_NOTIFY},
      {IDC_STATIC, K::kGroupBox, "", 98, 90, 79, 31, kFrame},
      {IDC_Y_COL_LABEL, K::kStatic, "Latitude:", 100, 153, 43, 8, WS_VISIBLE | SS_LEFT},
      {IDC_X_COL_LABEL, K::kStatic, "Longitude", 100, 128, 43, 8, WS_VISIBLE | SS_LEFT},
      {IDC_STATIC, K::kStatic, "FileName:", 6, 12, 32, 8, kLabel},
      {IDC_FILE_TITLE, K::kStatic, "", 41, 10, 131, 11, kValue},
      {IDC_STATIC, K::kStatic, "Longitude:", 6, 37, 32, 8, kLabel},
      {IDC_X_MIN, K::kStatic, "", 41, 34, 47, 11, kValue},
      {IDC_STATIC, K::kStatic, "Longitude:", 93, 37, 32, 8, kLabel},
      {IDC_X_MAX, K::kStatic, "", 127, 34, 45, 11, kValue},
      {IDC_STATIC, K::kGroupBox, "", 5, 3, 172, 21, kFrame},
      {IDC_STATIC, K::kStatic, "Latitude:", 12, 51, 26, 8, kLabel},
      {IDC_Y_MIN, K::kStatic, "", 41, 48, 47, 11, kValue},
      {IDC_STATIC, K::kStatic, "Latitude:", 99, 51, 26, 8, kLabel},
      {IDC_Y_MAX, K::kStatic, "", 127, 48, 45, 11, kValue},
      {IDC_STATIC, K::kGroupBox, "", 5, 84, 89, 112, kFrame},
      {IDC_STATIC, K::kGroupBox, "", 5, 63, 172, 21, kFrame},
      {IDC_STATIC, K::kStatic, "Points:", 17, 72, 21, 8, kLabel},
      {IDC_POINTS, K::kStatic, "", 41, 70, 47, 11, kValue},
      {IDC_STATIC, K::kStatic, "Columns:", 96, 72, 29, 8, kLabel},
      {IDC_COLUMNS, K::kStatic, "", 127, 70, 45, 11, kValue},
      {IDC_STATIC, K::kGroupBox, "Maximum", 92, 25, 85, 38, kFrame},
      {IDC_STATIC, K::kGroupBox, "Minimum", 5, 25, 86, 38, kFrame},
      // Hidden until the chosen columns cannot be degrees; the dialog then
      // grows by its height and the controls under it move down.
      {IDC_NOT_DEGREES, K::kStatic, "", 98, 123, 79, kNotDegreesHeight, SS_LEFT | SS_NOPREFIX},
  };
  return t;
}

DialogTemplate DataDlgTemplateWithFooter(const DataDlgFooter& footer) {
  DialogTemplate t = DataDlgTemplate();
  constexpr DWORD kLabel = WS_VISIBLE | SS_RIGHT;
  constexpr DWORD kValue = WS_VISIBLE | SS_LEFT | WS_BORDER;
  using K = ControlKind;
  // Top of the next row to add, and at the end the height of the dialog. It starts at 203.
  int y = t.cy;
  if (footer.layer) {
    // The system's name may take two lines.
    t.controls.push_back({IDC_LAYER_LABEL, K::kStatic, "Layer:", 6, y + 2, 32, 8, kLabel});
    // SS_NOPREFIX shows an ampersand in a layer's name as it is instead of turning it into an
    // underline.
    t.controls.push_back({IDC_LAYER_NAME, K::kStatic, "", 41, y, 136, 11, kValue | SS_NOPREFIX});
    t.controls.push_back({IDC_CRS_LABEL, K::kStatic, "System:", 6, y + 16, 32, 8, kLabel});
    // Ends at y + 33, which leaves 3 of the 36 units of kLayerRowsHeight as a gap before the
    // notes.
    t.controls.push_back({IDC_CRS_NAME, K::kStatic, "", 41, y + 14, 136, 19, kValue | SS_NOPREFIX});
    y += kLayerRowsHeight;
  }
  if (footer.noteLines > 0) {
    // Six lines need 48 units; a single line needs 8 but still gets the minimum of 16.
    const int height = footer.noteLines * kNoteLineHeight;
    t.controls.push_back({IDC_LOAD_NOTES, K::kStatic, "", 7, y, 170, std::max(height, 16),
                          WS_VISIBLE | SS_LEFT | SS_NOPREFIX});
    // Must add the same height the control got, plus a margin of 4. With the layer rows and six
    // lines, y ends at 203 + 36 + 48 + 4 = 291.
    y += std::max(height, 16) + 4;
  }
  t.cy = y;
  return t;
}
