// A PDF document read back for a test, through Poppler: its first page
// rendered as an image, and the words on it with their boxes, both in
// pixels of 1/96 inch (a window's pixels, as CPdfDC writes them).
#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <vector>

struct PdfWord {
  QString text;
  QRectF box;  // from the page's upper left corner
};

struct PdfPage {
  bool read = false;  // false when the file is no PDF document Poppler reads
  QImage image;       // the page at 96 dpi on white
  std::vector<PdfWord> words;
};

PdfPage ReadPdfPage(const QString& path);
