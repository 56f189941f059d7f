/*
 * Moves values between dialog controls and members, and checks ranges after a read. Each DDX_ call
 * first prepares its control, which records the field that a later failure must return to, then
 * reads or writes according to the exchange's direction. Parsing or range failures go through
 * Refuse, which shows the message and calls Fail. From then on the failed flag in the shared
 * CDataExchange makes the later calls return early, so a DDV_ call has to follow the DDX_ call of
 * its own field.
 */
#include "platform/ui/DataExchange.h"

#include <locale.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/ui/RefusedFieldFocus.h"
#include "platform/ui/WindowParts.h"

namespace {

constexpr int kNumberTextLimit = 31;  // characters of a field read as a number

const char* SkipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

// strtod in the "C" locale, whatever the process's numeric locale is.
double StrtodC(const char* text, char** end) {
  // Created once and kept for the life of the process. Under a locale with a decimal comma, plain
  // strtod would stop at the point in "2.5" and the field would be refused.
  static locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
  return strtod_l(text, end, c_locale);
}

// Rounds to single precision as the hardware does; beyond the largest float
// (by half a unit in the last place or more) that is an infinity.
float RoundToFloat(double value) {
  // This is the midpoint between the largest float, (2 - 2^-23) * 2^127, and 2^128. Values from
  // here on are handled apart because converting a double outside float's range is undefined. A
  // typed 1e39 becomes infinity and then fails its range check.
  const double overflow = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);
  if (std::fabs(value) >= overflow) return value > 0 ? INFINITY : -INFINITY;
  return static_cast<float>(value);
}

void Refuse(CDataExchange* pDX, const CString& message) {
  // The box runs before Fail, so the focus moves to the field after the user has answered.
  pDX->m_pDlgWnd->MessageBox(message, nullptr, MB_ICONEXCLAMATION | MB_OK);
  pDX->Fail();
}

CString RangeMessage(const char* kind, const CString& low, const CString& high) {
  CString message = CString("Please enter ") + kind + " between %1 and %2.";
  message.Replace("%1", low);
  message.Replace("%2", high);
  return message;
}

CString NumberText(CWnd* control) {
  CString text;
  control->GetWindowText(text);
  // The cut comes before parsing, so characters past the limit can neither change the number nor
  // make it invalid.
  return text.Left(kNumberTextLimit);
}

// The radio buttons of the group that starts at nIDC.
std::vector<QAbstractButton*> RadioGroup(CWnd* dialog, int nIDC) {
  std::vector<QAbstractButton*> buttons;
  WindowParts* parts = WindowParts::Of(*dialog);
  ControlSlot* first = parts ? parts->FindById(nIDC) : nullptr;
  if (first == nullptr) return buttons;
  for (ControlSlot* slot = first; slot != parts->controls.data() + parts->controls.size(); ++slot) {
    if (slot->tmpl->kind != ControlKind::kRadioButton) break;
    // The first button may carry WS_GROUP itself, so the style ends the run only from the second
    // control on. The order found here gives the indexes DDX_Radio uses.
    if (slot != first && (slot->tmpl->style & WS_GROUP)) break;
    buttons.push_back(static_cast<QAbstractButton*>(slot->widget));
  }
  return buttons;
}

}  // namespace

bool ParseDialogFloat(const char* text, double& value) {
  const char* start = SkipBlanks(text);
  char* end = nullptr;
  double number = StrtodC(start, &end);
  // strtod returns 0 both for a real zero and when it finds no number, and the first character
  // tells them apart: "0.5" and "0" pass, "" and "abc" fail. The output is left alone on every
  // failure.
  if (number == 0.0 && *start != '0') return false;
  if (std::isnan(number)) return false;
  if (*SkipBlanks(end) != '\0') return false;
  value = number;
  return true;
}

bool ParseDialogInt(const char* text, int& value) {
  const char* start = SkipBlanks(text);
  char* end = nullptr;
  // strtoll saturates at its own range, so even a very long run of digits gives a value that the
  // clamp below can handle. Base 10 stops at the x of "0x10", which is then refused as trailing
  // text.
  long long number = std::strtoll(start, &end, 10);
  if (number == 0 && *start != '0') return false;
  if (*SkipBlanks(end) != '\0') return false;
  // A 32-bit strtol saturates at the int range.
  value = static_cast<int>(number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : number);
  return true;
}

CString FormatDialogFloat(double value, int precision) {
  // to_chars with a precision writes exactly what printf's "%.*g" writes in
  // the "C" locale.
  char buffer[64];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
  // to_chars writes no terminating zero, so the length comes from the end pointer it returns.
  return CString(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

CWnd* CDataExchange::PrepareCtrl(int nIDC) {
  // Stored before the lookup and whether or not it succeeds, so Fail refers to the latest field.
  m_idLastControl = nIDC;
  m_bEditLastControl = false;
  return m_pDlgWnd->GetDlgItem(nIDC);
}

CWnd* CDataExchange::PrepareEditCtrl(int nIDC) {
  CWnd* control = PrepareCtrl(nIDC);
  // Must follow PrepareCtrl, which clears the flag.
  m_bEditLastControl = true;
  return control;
}

void CDataExchange::Fail() {
  // Set first, so the exchange ends even when the control or its widget cannot be found.
  m_bFailed = true;
  CWnd* control = m_pDlgWnd->GetDlgItem(m_idLastControl);
  QWidget* widget = control ? control->GetWidget() : nullptr;
  if (widget != nullptr) ReturnFocusToRefusedField(*m_pDlgWnd, widget, m_bEditLastControl);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // An exchange can run many times in either direction; once the object has a widget, later calls
  // change nothing.
  if (pDX->HasFailed() || rControl.GetWidget() != nullptr) return;
  WindowParts* parts = WindowParts::Of(*pDX->m_pDlgWnd);
  ControlSlot* slot = parts ? parts->FindById(nIDC) : nullptr;
  if (slot == nullptr) return;
  WindowParts::BindControl(rControl, slot->widget, pDX->m_pDlgWnd, nIDC, slot->tmpl->style);
  slot->bound = &rControl;
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  if (pDX->HasFailed()) return;
  CWnd* control = pDX->PrepareEditCtrl(nIDC);
  if (control == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    control->GetWindowText(value);
  } else {
    control->SetWindowText(value);
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  if (pDX->HasFailed()) return;
  CWnd* control = pDX->PrepareEditCtrl(nIDC);
  if (control == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    int number = 0;
    if (!ParseDialogInt(NumberText(control), number)) {
      Refuse(pDX, "Please enter an integer.");
      return;
    }
    // Stored only after a successful parse, so a refused field leaves the member as it was.
    value = number;
  } else {
    CString text;
    text.Format("%d", value);
    control->SetWindowText(text);
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
  if (pDX->HasFailed()) return;
  CWnd* control = pDX->PrepareEditCtrl(nIDC);
  if (control == nullptr) return;
  if (!pDX->m_bSaveAndValidate) {
    control->SetWindowText(FormatDialogFloat(value, FLT_DIG));
    return;
  }
  double number = 0;
  if (ParseDialogFloat(NumberText(control), number)) {
    // The member gets the rounded value, so the range check sees what is stored: 10000000000000
    // becomes 9999999827968.
    value = RoundToFloat(number);
  } else {
    Refuse(pDX, "Please enter a number.");
  }
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  if (pDX->HasFailed() || pDX->PrepareCtrl(nIDC) == nullptr) return;
  std::vector<QAbstractButton*> buttons = RadioGroup(pDX->m_pDlgWnd, nIDC);
  if (pDX->m_bSaveAndValidate) {
    // Stays -1 when no button is checked or the group is empty.
    value = -1;
    for (size_t i = 0; i < buttons.size(); ++i) {
      if (buttons[i]->isChecked()) value = static_cast<int>(i);
    }
    return;
  }
  for (size_t i = 0; i < buttons.size(); ++i) {
    QButtonGroup* group = buttons[i]->group();
    bool exclusive = group && group->exclusive();
    if (exclusive) group->setExclusive(false);  // an exclusive group cannot be emptied
    // Writing -1 matches no index, so every button is cleared. Exclusivity is lifted around this
    // call because Qt would ignore unchecking the checked button.
    buttons[i]->setChecked(static_cast<int>(i) == value);
    if (exclusive) group->setExclusive(true);
  }
}

void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal) {
  if (!pDX->m_bSaveAndValidate || pDX->HasFailed()) return;
  // Both bounds are floats like the value, so a typed number that rounds to the same float as a
  // bound is accepted.
  if (value >= minVal && value <= maxVal) return;  // a NaN is outside
  Refuse(pDX, RangeMessage("a number", FormatDialogFloat(minVal, FLT_DIG),
                           FormatDialogFloat(maxVal, FLT_DIG)));
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  if (!pDX->m_bSaveAndValidate || pDX->HasFailed()) return;
  if (value >= minVal && value <= maxVal) return;
  CString low, high;
  low.Format("%d", minVal);
  high.Format("%d", maxVal);
  Refuse(pDX, RangeMessage("an integer", low, high));
}
