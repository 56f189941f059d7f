// CDC: a drawing surface. This base class keeps the surface's state (the
// logical-to-device mapping, the selected pen, brush and font, background
// and text colours, the current position) and draws nothing; subclasses put
// the calls on a widget (CPaintDC), an image (CImageDC) or a list of
// recorded calls (CRecordingDC). Every drawing call takes logical units.
#pragma once

#include "platform/base/CString.h"
#include "platform/ui/GdiObjects.h"
#include "platform/ui/WinTypes.h"

class CDC {
 public:
  // A new surface: MM_TEXT mapping (logical = device), a solid black pen of
  // one pixel, a solid white brush, an opaque white background, black text.
  CDC();
  virtual ~CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // Mapping. Per axis, device = viewport origin + (logical - window origin)
  // x viewport extent / window extent. The extents count only in
  // MM_ANISOTROPIC; MM_TEXT maps one to one. Each setter returns the
  // previous value; an extent with a zero component is refused and the
  // previous one kept.
  virtual int SetMapMode(int mode);
  virtual CSize SetViewportExt(int cx, int cy);
  virtual CPoint SetViewportOrg(int x, int y);
  virtual CSize SetWindowExt(int cx, int cy);
  virtual CPoint SetWindowOrg(int x, int y);
  CSize GetWindowExt() const;

  // Converts `count` logical points in place to device pixels, rounded to
  // the nearest pixel and kept within +-kMaxDeviceCoord.
  void LPtoDP(CPoint* points, int count = 1) const;
  // Device position of a logical coordinate, unrounded. A surface with a
  // device scale s (see SetDeviceScale) has s device pixels to each pixel of
  // the mapping, so it renders the same drawing at s times the resolution.
  double DeviceX(double x) const;
  double DeviceY(double y) const;
  // Device length of a logical length along each axis, always >= 0.
  double DeviceWidth(double cx) const;
  double DeviceHeight(double cy) const;

  // Make the object current and return the one it replaces (the surface's
  // own default objects included). Null, with nothing changed, when the
  // object was never created. The surface keeps a copy of the object's
  // parameters, so destroying a selected object does not disturb drawing.
  virtual CPen* SelectObject(CPen* pen);
  virtual CBrush* SelectObject(CBrush* brush);
  virtual CFont* SelectObject(CFont* font);

  // TRANSPARENT or OPAQUE; returns the previous mode. The background mode
  // decides whether text boxes, the gaps of dotted and dashed lines and the
  // gaps of hatched brushes are filled with the background colour.
  virtual int SetBkMode(int mode);
  virtual COLORREF SetBkColor(COLORREF color);
  virtual COLORREF SetTextColor(COLORREF color);
  int GetBkMode() const { return m_nBkMode; }
  COLORREF GetBkColor() const { return m_bkColor; }
  COLORREF GetTextColor() const { return m_textColor; }

  // Drawing. Rectangle outlines with the current pen and fills with the
  // current brush; LineTo draws from the current position with the current
  // pen and moves it; FillRect fills with `brush` only, leaving pen and brush
  // selected as they were; TextOut puts the text's upper left corner at
  // (x, y), turned by the font's escapement but never mirrored; DrawIcon
  // draws an icon at the size it was loaded for (32 x 32 for a window's
  // icon) with its upper left corner at (x, y).
  virtual BOOL Rectangle(int x1, int y1, int x2, int y2);
  virtual CPoint MoveTo(int x, int y);
  virtual BOOL LineTo(int x, int y);
  virtual void FillRect(const CRect* rect, CBrush* brush);
  virtual BOOL TextOut(int x, int y, const CString& text);
  virtual BOOL DrawIcon(int x, int y, HICON icon);

  // The width and height of `text` in the current font, in logical units
  // of the current mapping, rounded up: as large as a window shows it (at a
  // device scale of 1), so that a layout made with it is the same on every
  // surface. The height is the font's line, ascent and descent.
  CSize GetTextExtent(const CString& text) const;

  CPoint GetCurrentPosition() const { return m_position; }
  const PenParams& GetCurrentPen() const { return m_pen; }
  const BrushParams& GetCurrentBrush() const { return m_brush; }
  const FontParams& GetCurrentFont() const { return m_font; }

  // Device coordinates are clamped to this magnitude, far beyond any screen,
  // so that huge logical values cannot overflow later arithmetic.
  static constexpr int kMaxDeviceCoord = 1 << 24;

  // Device pixels to each pixel of the mapping: 1 but for a surface that
  // renders at a higher resolution.
  int GetDeviceScale() const { return m_nDeviceScale; }

 protected:
  // For surfaces that render at `scale` (>= 1) times the resolution.
  void SetDeviceScale(int scale) { m_nDeviceScale = scale < 1 ? 1 : scale; }

 private:
  bool IsAnisotropic() const { return m_nMapMode == MM_ANISOTROPIC; }

  int m_nMapMode = MM_TEXT;
  CSize m_viewportExt{1, 1};
  CPoint m_viewportOrg;
  CSize m_windowExt{1, 1};
  CPoint m_windowOrg;
  int m_nDeviceScale = 1;

  CPen m_stockPen;
  CBrush m_stockBrush;
  CFont m_stockFont;
  CPen* m_pPen;
  CBrush* m_pBrush;
  CFont* m_pFont;
  PenParams m_pen;
  BrushParams m_brush;
  FontParams m_font;

  int m_nBkMode = OPAQUE;
  COLORREF m_bkColor = RGB(255, 255, 255);
  COLORREF m_textColor = RGB(0, 0, 0);
  CPoint m_position;
};
