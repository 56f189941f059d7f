// CImageDC: a surface that renders onto an image, to be saved as a PNG file.
// The image shows one rectangle of device space, so a drawing laid out in a
// window's client coordinates can be cut out as a picture.
#pragma once

#include <QImage>

#include "platform/ui/PainterDC.h"

class CImageDC : public CPainterDC {
 public:
  // An image of `area` (device pixels; its upper left corner becomes the
  // image's pixel 0, 0), filled with `background`. An empty area gives a
  // one-pixel image.
  explicit CImageDC(const CRect& area, COLORREF background = RGB(255, 255, 255));
  ~CImageDC() override;

  // Ends drawing (later calls draw nothing) and returns the picture.
  const QImage& GetImage();
  // Ends drawing and writes the picture as PNG to `path`, replacing the file
  // only once the whole picture is written. False, with any previous file
  // untouched, when it cannot be written.
  bool SaveAsPng(const CString& path);

 private:
  QImage m_image;
};
