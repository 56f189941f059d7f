/*
 * Records drawing calls as DrawCall entries, in the order they are made, and passes them on to CDC
 * with the same arguments. Forwarding keeps the base class's state current, so return values and
 * queries such as GetWindowExt work as on any CDC. Plain setters and drawing calls are recorded
 * before they are forwarded, whereas selections are recorded afterwards, once the base class has
 * accepted the object.
 */
#include "platform/ui/RecordingDC.h"

#include <utility>

namespace {

// The explicit cast is needed because COLORREF is unsigned and a braced list of int allows no
// narrowing. RGB(255, 0, 0) becomes 255, as red is the low byte.
int AsInt(COLORREF color) { return static_cast<int>(color); }

}  // namespace

std::string ToString(const DrawCall& call) {
  std::string s = call.op + "(";
  for (size_t i = 0; i < call.args.size(); ++i) {
    if (i > 0) s += ", ";
    s += std::to_string(call.args[i]);
  }
  // Empty text is left out, except for TextOut, where an empty string is still an argument:
  // TextOut(0, 0, "").
  if (!call.text.empty() || call.op == "TextOut") {
    if (!call.args.empty()) s += ", ";
    s += "\"" + call.text + "\"";
  }
  return s + ")";
}

std::ostream& operator<<(std::ostream& out, const DrawCall& call) { return out << ToString(call); }

void CRecordingDC::Add(const char* op, std::vector<int> args, std::string text) {
  m_calls.push_back(DrawCall{op, std::move(args), std::move(text)});
}

int CRecordingDC::SetMapMode(int mode) {
  Add("SetMapMode", {mode});
  return CDC::SetMapMode(mode);
}

CSize CRecordingDC::SetViewportExt(int cx, int cy) {
  Add("SetViewportExt", {cx, cy});
  return CDC::SetViewportExt(cx, cy);
}

CPoint CRecordingDC::SetViewportOrg(int x, int y) {
  Add("SetViewportOrg", {x, y});
  return CDC::SetViewportOrg(x, y);
}

CSize CRecordingDC::SetWindowExt(int cx, int cy) {
  Add("SetWindowExt", {cx, cy});
  return CDC::SetWindowExt(cx, cy);
}

CPoint CRecordingDC::SetWindowOrg(int x, int y) {
  Add("SetWindowOrg", {x, y});
  return CDC::SetWindowOrg(x, y);
}

CPen* CRecordingDC::SelectObject(CPen* pen) {
  CPen* previous = CDC::SelectObject(pen);
  // A null result means the selection failed, so nothing is recorded and the pen's parameters are
  // not read. The brush and font overloads follow the same rule.
  if (previous != nullptr) {
    const PenParams& p = pen->GetParams();
    Add("SelectPen", {p.style, p.width, AsInt(p.color)});
  }
  return previous;
}

CBrush* CRecordingDC::SelectObject(CBrush* brush) {
  CBrush* previous = CDC::SelectObject(brush);
  if (previous != nullptr) {
    const BrushParams& b = brush->GetParams();
    Add("SelectBrush", {b.style, b.hatch, AsInt(b.color)});
  }
  return previous;
}

CFont* CRecordingDC::SelectObject(CFont* font) {
  CFont* previous = CDC::SelectObject(font);
  if (previous != nullptr) {
    const FontParams& f = font->GetParams();
    Add("SelectFont",
        {f.height, f.width, f.escapement, f.orientation, f.weight, f.italic, f.underline,
         f.strikeOut, f.charSet, f.outPrecision, f.clipPrecision, f.quality, f.pitchAndFamily},
        f.face);
  }
  return previous;
}

int CRecordingDC::SetBkMode(int mode) {
  Add("SetBkMode", {mode});
  return CDC::SetBkMode(mode);
}

COLORREF CRecordingDC::SetBkColor(COLORREF color) {
  Add("SetBkColor", {AsInt(color)});
  return CDC::SetBkColor(color);
}

COLORREF CRecordingDC::SetTextColor(COLORREF color) {
  Add("SetTextColor", {AsInt(color)});
  return CDC::SetTextColor(color);
}

BOOL CRecordingDC::Rectangle(int x1, int y1, int x2, int y2) {
  Add("Rectangle", {x1, y1, x2, y2});
  return CDC::Rectangle(x1, y1, x2, y2);
}

CPoint CRecordingDC::MoveTo(int x, int y) {
  Add("MoveTo", {x, y});
  return CDC::MoveTo(x, y);
}

BOOL CRecordingDC::LineTo(int x, int y) {
  Add("LineTo", {x, y});
  return CDC::LineTo(x, y);
}

void CRecordingDC::FillRect(const CRect* rect, CBrush* brush) {
  // An unusable rectangle or brush ends the call here, neither recorded nor forwarded.
  if (rect == nullptr || brush == nullptr || !brush->IsCreated()) return;
  const BrushParams& b = brush->GetParams();
  Add("FillRect",
      {rect->left, rect->top, rect->right, rect->bottom, b.style, b.hatch, AsInt(b.color)});
  CDC::FillRect(rect, brush);
}

BOOL CRecordingDC::TextOut(int x, int y, const CString& text) {
  Add("TextOut", {x, y}, text.str());
  return CDC::TextOut(x, y, text);
}

BOOL CRecordingDC::DrawIcon(int x, int y, HICON icon) {
  // The icon handle is not stored, so different icons drawn at the same point compare equal.
  Add("DrawIcon", {x, y});
  return CDC::DrawIcon(x, y, icon);
}
