// CImageDC: a surface that renders onto an image, to be saved as a picture
// file (PNG, JPEG, BMP or TIFF).
// The image shows one rectangle of a window's client area, so a drawing laid
// out in client coordinates can be cut out as a picture, at the window's
// resolution or a whole multiple of it.
#pragma once

#include <QImage>

#include "platform/ui/PainterDC.h"

class CImageDC : public CPainterDC {
 public:
  // An image of `area` (client pixels; its upper left corner becomes the
  // image's pixel 0, 0), filled with `background`, with `scale` x `scale`
  // image pixels to each client pixel (see CDC::GetDeviceScale). An empty
  // area gives a one-pixel image.
  explicit CImageDC(const CRect& area, COLORREF background = RGB(255, 255, 255), int scale = 1);
  ~CImageDC() override;

  // Ends drawing (later calls draw nothing) and returns the picture.
  const QImage& GetImage();
  // Ends drawing and writes the picture to `path` in `format`, the name of
  // one of the toolkit's image writers ("PNG", "JPEG" at quality 95, "BMP",
  // "TIFF"), replacing the file only once the whole picture is written.
  // False, with any previous file untouched, when it cannot be written or
  // the format has no writer.
  bool SaveAs(const CString& path, const char* format);

 private:
  QImage m_image;
};
