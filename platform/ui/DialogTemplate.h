// Dialog templates: plain data describing a dialog (caption, font, size,
// styles) and its controls (id, kind, text, rectangle in dialog units,
// style flags), in template order, which is also the tab order. CDialog
// builds its widgets from one. Styles are the WS_/DS_/BS_/ES_/SS_/CBS_/LBS_
// values of WinTypes.h; as in a resource script a control is shown only
// with WS_VISIBLE and reached by Tab only with WS_TABSTOP. A control's
// anchors say how it follows the window when the window grows.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/WinTypes.h"

enum class ControlKind {
  kPushButton,   // BS_DEFPUSHBUTTON, BS_FLAT, BS_ICON (shows an icon, no text)
  kRadioButton,  // automatic; WS_GROUP on the first of a group
  kGroupBox,     // frame with an optional title; never takes clicks
  kEdit,         // single line; WS_BORDER or WS_EX_STATICEDGE: bordered;
                 // ES_NUMBER: typed digits only (a balloon tells of any
                 // other key typed); ES_READONLY
  kStatic,       // text; SS_LEFT/SS_RIGHT, SS_CENTERIMAGE centres vertically,
                 // WS_BORDER or WS_EX_STATICEDGE
  kIcon,         // static icon; text = the icon resource id ("128")
  kComboBox,     // CBS_DROPDOWNLIST or CBS_DROPDOWN (editable), CBS_SORT;
                 // cy is the height with the list dropped down
  kListBox,      // LBS_MULTIPLESEL (a click toggles), LBS_NOTIFY (selection
                 // changes are sent)
  kRichEdit,     // read-only plain text, no wrap, scrolls with the caret
  kListView,     // a list control in report view (LVS_REPORT): a table of rows
                 // under a row of column headings; LVS_SINGLESEL
  kProgress,     // a progress bar (range 0 to 100 until set), no text, never focused
  kDrawingArea,  // a region the window's paint handler draws in: no control
                 // shows there, it takes no focus and no clicks; its
                 // rectangle (GetWindowRect) places the drawing
};

// How a control follows the window once the window is larger than it was
// laid out for (as built, or as CDialog::MoveWindowAsLaidOut sized it):
// each edge moves by its share, in percent, of the growth in width (left,
// right) or in height (top, bottom). 0 keeps the edge in place; 100 keeps
// it as far from the window's right (bottom) edge as it was laid out. A
// window smaller than its layout leaves its controls as laid out.
struct ControlAnchors {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const ControlAnchors&, const ControlAnchors&) = default;
};
// Grows with the window both ways.
inline constexpr ControlAnchors kAnchorGrow{0, 0, 100, 100};
// Moves with the window's lower right corner.
inline constexpr ControlAnchors kAnchorLowerRight{100, 100, 100, 100};

struct DialogControl {
  int id = IDC_STATIC;  // -1 for none
  ControlKind kind = ControlKind::kStatic;
  std::string text;
  int x = 0;  // position and size in dialog units
  int y = 0;
  int cx = 0;
  int cy = 0;
  DWORD style = WS_VISIBLE;
  DWORD exStyle = 0;
  ControlAnchors anchors = {};  // none: the control keeps its place
};

struct DialogTemplate {
  UINT id = 0;
  std::string caption;
  std::string fontFace = "MS Sans Serif";  // falls back to a sans-serif face
  int fontPointSize = 8;
  int x = 0;  // position (unless DS_CENTER) and client size in dialog units
  int y = 0;
  int cx = 0;
  int cy = 0;
  // WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER ...;
  // WS_MINIMIZEBOX adds a minimise box, WS_VISIBLE shows a modeless dialog
  // on Create, WS_EX_APPWINDOW (exStyle) gives a task bar entry.
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  DWORD exStyle = 0;
  std::vector<DialogControl> controls;
};

// A process-wide table of templates by id, for CDialog(UINT id) and
// Create(UINT id). Registering an id again replaces the earlier template.
void RegisterDialogTemplate(const DialogTemplate& tmpl);
// The registered template with `id`, or null. Valid until it is replaced.
const DialogTemplate* FindDialogTemplate(UINT id);
