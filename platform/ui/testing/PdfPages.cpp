/*
 * Loads a PDF with Poppler, renders its first page and collects the page's words in the pixel
 * scale of the image. An early return leaves `read` false.
 */
#include "platform/ui/testing/PdfPages.h"

#include <poppler-qt6.h>

#include <memory>

namespace {
constexpr double kPixelsPerInch = 96;
constexpr double kPointsPerInch = 72;
}  // namespace

PdfPage ReadPdfPage(const QString& path) {
  PdfPage page;
  const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
  if (!document || document->isLocked() || document->numPages() < 1) return page;
  const std::unique_ptr<Poppler::Page> first = document->page(0);
  if (!first) return page;
  document->setRenderHint(Poppler::Document::TextAntialiasing);
  page.image = first->renderToImage(kPixelsPerInch, kPixelsPerInch);
  // Poppler measures text boxes in points: 96 / 72 = 4/3, so a word 72 points from the left lies
  // at pixel 96.
  const double scale = kPixelsPerInch / kPointsPerInch;
  for (const std::unique_ptr<Poppler::TextBox>& box : first->textList()) {
    const QRectF b = box->boundingBox();
    page.words.push_back(
        {box->text(), QRectF(b.x() * scale, b.y() * scale, b.width() * scale, b.height() * scale)});
  }
  page.read = !page.image.isNull();
  return page;
}
