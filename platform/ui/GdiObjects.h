// Drawing objects: pens, brushes and fonts. Each object only holds the
// parameters it was created with; a surface (CDC) reads them when the object
// is selected or used, so objects are plain values and free of Qt.
#pragma once

#include <string>

#include "platform/ui/WinTypes.h"

// Brush styles.
constexpr int BS_SOLID = 0;
constexpr int BS_HATCHED = 2;

struct PenParams {
  int style = PS_SOLID;  // PS_SOLID, PS_DASH or PS_DOT
  int width = 0;         // logical units; 0: one pixel whatever the mapping
  COLORREF color = RGB(0, 0, 0);
  friend bool operator==(const PenParams&, const PenParams&) = default;
};

struct BrushParams {
  int style = BS_SOLID;  // BS_SOLID or BS_HATCHED
  int hatch = 0;         // HS_BDIAGONAL for a hatched brush
  COLORREF color = RGB(255, 255, 255);
  friend bool operator==(const BrushParams&, const BrushParams&) = default;
};

// The parameters of CFont::CreateFont, in its order.
struct FontParams {
  int height = 0;      // logical units; 0 asks for the surface's default size
  int width = 0;       // 0: the natural width for the height
  int escapement = 0;  // tenths of a degree, counter-clockwise on screen
  int orientation = 0;
  int weight = 0;  // 100 (FW_THIN) .. 900; 0 means normal
  int italic = 0;
  int underline = 0;
  int strikeOut = 0;
  int charSet = ANSI_CHARSET;
  int outPrecision = OUT_DEFAULT_PRECIS;
  int clipPrecision = CLIP_DEFAULT_PRECIS;
  int quality = DEFAULT_QUALITY;
  int pitchAndFamily = DEFAULT_PITCH;
  std::string face;
  friend bool operator==(const FontParams&, const FontParams&) = default;
};

// Base of the drawing objects: created or not. DeleteObject returns the
// object to the uncreated state; selecting an uncreated object fails.
class CGdiObject {
 public:
  CGdiObject() = default;
  virtual ~CGdiObject() = default;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  bool IsCreated() const { return m_bCreated; }
  // Returns FALSE when there was nothing to delete.
  BOOL DeleteObject();

 protected:
  // Marks the object created; FALSE (and no change) when it already was.
  BOOL MarkCreated();

 private:
  bool m_bCreated = false;
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }

  // FALSE when the pen already exists.
  BOOL CreatePen(int style, int width, COLORREF color);
  const PenParams& GetParams() const { return m_params; }

 private:
  PenParams m_params;
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }

  // Both return FALSE when the brush already exists. A hatched brush draws
  // its lines in `color`; its gaps take the surface's background.
  BOOL CreateSolidBrush(COLORREF color);
  BOOL CreateHatchBrush(int hatch, COLORREF color);
  const BrushParams& GetParams() const { return m_params; }

 private:
  BrushParams m_params;
};

class CFont : public CGdiObject {
 public:
  // Height and width in logical units of the surface the text is drawn on;
  // escapement in tenths of a degree counter-clockwise. A face the system
  // lacks falls back to one of the family in `pitchAndFamily` (FF_SWISS: a
  // sans-serif face), drawn in normal or bold weight only. FALSE when the
  // font already exists.
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, int italic,
                  int underline, int strikeOut, int charSet, int outPrecision, int clipPrecision,
                  int quality, int pitchAndFamily, const char* face);
  const FontParams& GetParams() const { return m_params; }

 private:
  FontParams m_params;
};
