/*
 * Prints a semivariogram map as tab-separated text, a header and then one line per cell in
 * row-major order, the numbering that CellOf uses. MapFileText runs the same writer on a memory
 * stream, so both give the same text. Each print runs only while `ok` holds, so the first failed
 * write ends the output.
 */
#include "analysis/map/MapFile.h"

#include <algorithm>
#include <cinttypes>
#include <cstdlib>
#include <new>

#include "analysis/result/ResultFile.h"
#include "analysis/result/ResultPath.h"

CString MapPath(const CString& resultPath) { return BesideResultPath(resultPath, "-map.tsv"); }

bool WriteMapFile(std::FILE* out, const SemivariogramMap& map) {
  const int32_t properties = map.properties();
  bool ok = std::fputs("DX\tDY", out) >= 0;
  for (int32_t p = 0; p < properties && ok; ++p) {
    const std::string name = ResultHeaderName(map.names()[p]);
    ok = std::fprintf(out, "\tN_%s\t%s", name.c_str(), name.c_str()) >= 0;
  }
  ok = ok && std::fputs("\n", out) >= 0;
  const MapLayout& layout = map.layout();
  const int32_t side = layout.cellsPerAxis();
  for (int32_t row = 0; row < side && ok; ++row) {
    const double dy = layout.CentreY(row);
    for (int32_t column = 0; column < side && ok; ++column) {
      const int32_t cell = row * side + column;
      ok = std::fprintf(out, "%.10g\t%.10g", layout.CentreX(column), dy) >= 0;
      for (int32_t p = 0; p < properties && ok; ++p) {
        const int64_t pairs = map.Pairs(cell, p);
        // Without pairs there is no semivariance to ask for; 0 and NA keep the line's column
        // count.
        ok = pairs != 0
                 ? std::fprintf(out, "\t%" PRId64 "\t%.10g", pairs, map.Semivariance(cell, p)) >= 0
                 : std::fputs("\t0\tNA", out) >= 0;
      }
      ok = ok && std::fputs("\n", out) >= 0;
    }
  }
  return ok;
}

std::string MapFileText(const SemivariogramMap& map) {
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  if (out == nullptr) throw std::bad_alloc();
  const bool ok = WriteMapFile(out, map);
  // The stream settles `buffer` and `size` only when flushed or closed, so this must come before
  // they are read.
  std::fclose(out);
  std::string text(buffer != nullptr ? buffer : "", size);
  std::free(buffer);
  if (!ok) throw std::bad_alloc();
  return text;
}
