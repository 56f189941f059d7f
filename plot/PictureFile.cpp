/*
 * Picks the surface by the path's ending, lets the callback draw on it once, then writes the file
 * and passes on the result.
 */
#include "plot/PictureFile.h"

#include <cctype>
#include <string>

#include "platform/ui/ImageDC.h"
#include "platform/ui/PdfDC.h"

namespace {

// True for a path ending in ".pdf" in any case.
bool EndsWithPdf(const CString& path) {
  std::string ending = path.Right(4).str();
  for (char& ch : ending) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return ending == ".pdf";
}

}  // namespace

bool SaveDrawing(const CString& path, const CRect& area, int scale,
                 const std::function<void(CDC&)>& draw) {
  if (EndsWithPdf(path)) {
    // Vectors have no pixel resolution, so `scale` plays no part here.
    CPdfDC dc(area, RGB(255, 255, 255));
    draw(dc);
    return dc.SaveAsPdf(path);
  }
  CImageDC dc(area, RGB(255, 255, 255), scale);
  draw(dc);
  return dc.SaveAsPng(path);
}
