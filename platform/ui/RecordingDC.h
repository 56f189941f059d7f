// CRecordingDC: a surface that draws nothing and stores every call that
// changes or draws on it, with its integer (logical) arguments, so tests can
// assert exactly what was drawn. Queries (GetWindowExt, ...) are not stored.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/DC.h"

// One recorded call. Selected and used objects are stored by their
// parameters: "SelectPen" {style, width, colour}; "SelectBrush" {style,
// hatch, colour}; "SelectFont" {the 13 integers of CreateFont} with the face
// in `text`; "FillRect" {left, top, right, bottom, brush style, hatch,
// colour}; "TextOut" {x, y} with the text; "DrawIcon" {x, y}. Every other
// call stores its arguments in order under its own name ("SetMapMode",
// "SetViewportExt", "SetViewportOrg", "SetWindowExt", "SetWindowOrg",
// "SetBkMode", "SetBkColor", "SetTextColor", "Rectangle", "MoveTo",
// "LineTo"). Colours are stored as their COLORREF value.
struct DrawCall {
  std::string op;
  std::vector<int> args;
  std::string text;
  friend bool operator==(const DrawCall&, const DrawCall&) = default;
};

// "LineTo(88, 50)", "TextOut(45, 35, \"DALK PLOT\")".
std::string ToString(const DrawCall& call);
std::ostream& operator<<(std::ostream& out, const DrawCall& call);

class CRecordingDC : public CDC {
 public:
  const std::vector<DrawCall>& GetCalls() const { return m_calls; }

  int SetMapMode(int mode) override;
  CSize SetViewportExt(int cx, int cy) override;
  CPoint SetViewportOrg(int x, int y) override;
  CSize SetWindowExt(int cx, int cy) override;
  CPoint SetWindowOrg(int x, int y) override;
  CPen* SelectObject(CPen* pen) override;
  CBrush* SelectObject(CBrush* brush) override;
  CFont* SelectObject(CFont* font) override;
  int SetBkMode(int mode) override;
  COLORREF SetBkColor(COLORREF color) override;
  COLORREF SetTextColor(COLORREF color) override;
  BOOL Rectangle(int x1, int y1, int x2, int y2) override;
  CPoint MoveTo(int x, int y) override;
  BOOL LineTo(int x, int y) override;
  void FillRect(const CRect* rect, CBrush* brush) override;
  BOOL TextOut(int x, int y, const CString& text) override;
  BOOL DrawIcon(int x, int y, HICON icon) override;

 private:
  void Add(const char* op, std::vector<int> args, std::string text = {});

  std::vector<DrawCall> m_calls;
};
