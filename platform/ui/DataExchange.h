// Dialog data exchange and validation: the DDX_/DDV_ calls a window's
// DoDataExchange makes. Reading (UpdateData(TRUE)) parses each field and
// checks its range; the first failure shows a warning box (exclamation
// icon, OK, the application's name as caption), gives the field the focus
// with all its text selected and ends the exchange: every later DDX_/DDV_
// call of the same exchange does nothing, so earlier fields stay stored and
// later members keep their values. Writing (UpdateData(FALSE)) formats
// floats with "%.*g" at precision 6 and ints with "%d".
//
// Number fields are read from at most their first 31 characters. A float is
// the strtod form, an int the base-10 strtol form saturated to the int
// range; blanks and tabs may surround the number, nothing else may follow
// it, and 0 is accepted only when the first non-blank character is the digit
// '0' (so an empty field fails). A float is rounded to single precision
// before its range check; NaN is refused as not a number.
#pragma once

#include "platform/base/CString.h"
#include "platform/ui/WinTypes.h"

class CWnd;

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

  BOOL m_bSaveAndValidate;  // TRUE: controls to members
  CWnd* m_pDlgWnd;          // the window whose controls are exchanged

  // Marks control nIDC as the field a following DDV_ call refers to (an edit
  // gets its text selected on failure); returns its CWnd or null.
  CWnd* PrepareCtrl(int nIDC);
  CWnd* PrepareEditCtrl(int nIDC);
  // Shows nothing; focuses the prepared field (selecting an edit's text),
  // also once the focus change under way and the warning box are over (see
  // RefusedFieldFocus.h), and ends the exchange.
  void Fail();
  bool HasFailed() const { return m_bFailed; }

 private:
  int m_idLastControl = 0;
  bool m_bEditLastControl = false;
  bool m_bFailed = false;
};

// Binds a member control object to control nIDC of the dialog, once: from
// then on GetDlgItem(nIDC) returns &rControl. rControl must outlive the
// dialog's window or be destroyed with the dialog object.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);

// The radio group that starts at nIDC (the run of radio buttons from nIDC up
// to the next control with WS_GROUP or of another kind): the index of the
// checked button, -1 when none; writing -1 clears the group.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);

// Range checks after a read of the prepared field; both ends included. The
// bounds in the message are written with "%.*g" (precision 6) and "%d".
void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);

// The parsers and formatter behind DDX_Text, for tests and reuse. Each
// parser returns false for text that is not a valid number of its kind.
bool ParseDialogFloat(const char* text, double& value);
bool ParseDialogInt(const char* text, int& value);
CString FormatDialogFloat(double value, int precision = 6);
