// CPdfDC: a surface that renders into a PDF document of one page, in
// vectors and text, to be saved as a PDF file. Like CImageDC the page shows
// one rectangle of a window's client area; a client pixel becomes 1/96 inch.
#pragma once

#include <QBuffer>
#include <QPdfWriter>
#include <memory>

#include "platform/ui/PainterDC.h"

class CPdfDC : public CPainterDC {
 public:
  // A page of the size of `area` (client pixels), filled with `background`.
  explicit CPdfDC(const CRect& area, COLORREF background = RGB(255, 255, 255));
  ~CPdfDC() override;

  // Ends drawing (later calls draw nothing) and writes the document to
  // `path`, replacing the file only once the whole document is written.
  // False, with any previous file untouched, when it cannot be written.
  bool SaveAsPdf(const CString& path);

 private:
  QBuffer m_buffer;
  std::unique_ptr<QPdfWriter> m_writer;
};
