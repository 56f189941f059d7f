/*
 * Paints a one-page PDF into a memory buffer and writes it to disk only on request. The
 * constructor sets up the page and starts painting; saving ends it.
 */
#include "platform/ui/PdfDC.h"

#include <QPageSize>
#include <QSaveFile>
#include <algorithm>

namespace {

// Device units to a client pixel: fine enough that curves keep their shape
// in the document.
constexpr int kScale = 10;
constexpr double kPixelsPerInch = 96;

}  // namespace

CPdfDC::CPdfDC(const CRect& area, COLORREF background) {
  SetDeviceScale(kScale);
  m_buffer.open(QIODevice::WriteOnly);
  m_writer = std::make_unique<QPdfWriter>(&m_buffer);
  m_writer->setCreator("Dalk");
  m_writer->setResolution(static_cast<int>(kPixelsPerInch) * kScale);
  // A point is 1/72 inch, so 400 pixels give 400 * 72 / 96 = 300 points. An empty area still gets
  // a page of one pixel.
  const QSizeF points(std::max(1, area.Width()) * 72 / kPixelsPerInch,
                      std::max(1, area.Height()) * 72 / kPixelsPerInch);
  m_writer->setPageSize(QPageSize(points, QPageSize::Point));
  m_writer->setPageMargins(QMarginsF(0, 0, 0, 0));
  if (Begin(m_writer.get(), CPoint{area.left * kScale, area.top * kScale})) {
    FillDeviceRect(
        CRect(area.left * kScale, area.top * kScale, area.right * kScale, area.bottom * kScale),
        background);
  }
}

// Painting must end while the writer and buffer still exist; the base destructor runs after they
// are gone.
CPdfDC::~CPdfDC() { End(); }

bool CPdfDC::SaveAsPdf(const CString& path) {
  // The document is complete in the buffer only once painting has ended.
  End();
  QSaveFile file(QString::fromLocal8Bit(path.GetString()));
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(m_buffer.data()) != m_buffer.data().size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}
