/*
 * Picks a format by the ending of a file name, lets the caller's function draw on a surface made
 * for that format, and has the surface write the file. One table of endings serves both the name
 * check and the saving, so the two agree on which names they accept. The drawing function is the
 * same for PDF and for pictures.
 */
#include "plot/PictureFile.h"

#include <cctype>
#include <optional>
#include <string>

#include "platform/ui/ImageDC.h"
#include "platform/ui/PdfDC.h"

const char kPictureFilter[] =
    "PNG Picture(*.png)|*.png|JPEG Picture(*.jpg;*.jpeg)|*.jpg;*.jpeg|BMP Picture(*.bmp)|*.bmp|"
    "TIFF Picture(*.tif;*.tiff)|*.tif;*.tiff|PDF Document(*.pdf)|*.pdf||";

const char kPictureFormatsMessage[] =
    "A picture is saved as PNG (.png), JPEG (.jpg, .jpeg), BMP (.bmp), TIFF (.tif, .tiff) or "
    "PDF (.pdf): end its name with one of these.";

namespace {

// SaveDrawing compares this array's address, not its text, so the table must hold kPdf itself.
constexpr char kPdf[] = "PDF";

struct Ending {
  const char* ending;
  const char* format;  // the toolkit's image writer, or kPdf
};
constexpr Ending kEndings[] = {{".png", "PNG"}, {".jpg", "JPEG"}, {".jpeg", "JPEG"},
                               {".bmp", "BMP"}, {".tif", "TIFF"}, {".tiff", "TIFF"},
                               {".pdf", kPdf}};

// The format the name's ending asks for, in any case.
std::optional<const char*> FormatOf(const CString& path) {
  std::string name = path.str();
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 can be.
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (const Ending& e : kEndings) {
    const std::string ending = e.ending;
    // A name that is nothing but ".png" has no format; the test also keeps the subtraction below
    // from wrapping.
    if (name.size() > ending.size() &&
        name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
      return e.format;
    }
  }
  return std::nullopt;
}

}  // namespace

bool IsPictureName(const CString& path) { return FormatOf(path).has_value(); }

bool SaveDrawing(const CString& path, const CRect& area, int scale,
                 const std::function<void(CDC&)>& draw) {
  const std::optional<const char*> format = FormatOf(path);
  if (!format) return false;
  if (*format == kPdf) {
    CPdfDC dc(area, RGB(255, 255, 255));
    draw(dc);
    return dc.SaveAsPdf(path);
  }
  CImageDC dc(area, RGB(255, 255, 255), scale);
  draw(dc);
  return dc.SaveAs(path, *format);
}
