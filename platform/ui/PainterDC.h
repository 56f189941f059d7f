// CPainterDC: a surface that draws through a QPainter, the common part of
// the widget surface (CPaintDC) and the image surface (CImageDC). Drawing
// follows the rules of the classic device context: rectangles and fills
// exclude their right and bottom device edges, a line leaves out its last
// pixel, the background mode fills the gaps of dotted lines, hatches and the
// box behind text.
#pragma once

#include <QPainter>

#include "platform/ui/DC.h"

class QPaintDevice;

class CPainterDC : public CDC {
 public:
  ~CPainterDC() override;

  BOOL Rectangle(int x1, int y1, int x2, int y2) override;
  BOOL LineTo(int x, int y) override;
  void FillRect(const CRect* rect, CBrush* brush) override;
  BOOL TextOut(int x, int y, const CString& text) override;
  BOOL DrawIcon(int x, int y, HICON icon) override;

 protected:
  CPainterDC() = default;
  // Starts painting on `device`, one device pixel per unit, with device
  // point `origin` (device pixels: client pixels times the device scale) at
  // the device's upper left corner. False, and every
  // later call draws nothing, when Qt refuses (for a widget: outside its
  // paint event).
  bool Begin(QPaintDevice* device, CPoint origin = {});
  void End();
  bool IsPainting() const { return m_painter.isActive(); }
  // Fills a rectangle of device pixels with `color`.
  void FillDeviceRect(const CRect& rect, COLORREF color);

 private:
  QPainter m_painter;
};
