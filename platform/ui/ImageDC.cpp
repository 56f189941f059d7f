/*
 * Painting on the image starts in the constructor and stops at the first read or save, which both
 * call End() before they touch the pixels.
 */
#include "platform/ui/ImageDC.h"

#include <QSaveFile>
#include <algorithm>
#include <string_view>

namespace {

constexpr int kMaxImageSide = 16384;
constexpr int kMaxScale = 16;

QImage BlankImage(const CRect& area, COLORREF background, int scale) {
  // A width of 0 becomes 1 pixel; 6000 at scale 3 would be 18000 and is held to 16384.
  const int width = std::clamp(area.Width() * scale, 1, kMaxImageSide);
  const int height = std::clamp(area.Height() * scale, 1, kMaxImageSide);
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(GetRValue(background), GetGValue(background), GetBValue(background)));
  return image;
}

}  // namespace

CImageDC::CImageDC(const CRect& area, COLORREF background, int scale) {
  SetDeviceScale(std::clamp(scale, 1, kMaxScale));
  m_image = BlankImage(area, background, GetDeviceScale());
  // The origin is in scaled pixels: left 10 at scale 3 passes 30, which puts that client column at
  // image column 0.
  Begin(&m_image, CPoint{area.left * GetDeviceScale(), area.top * GetDeviceScale()});
}

CImageDC::~CImageDC() { End(); }

const QImage& CImageDC::GetImage() {
  End();
  return m_image;
}

bool CImageDC::SaveAs(const CString& path, const char* format) {
  End();
  QSaveFile file(QString::fromLocal8Bit(path.GetString()));
  if (!file.open(QIODevice::WriteOnly)) return false;
  // Thin lines and small text keep their edges at this JPEG quality.
  const int quality = std::string_view(format) == "JPEG" ? 95 : -1;
  if (!m_image.save(&file, format, quality)) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}
