// LoadError: why the point table refused a file, as a reason code and the
// details that name the place or the cause. The table only records it; the
// callers word it (LoadErrorMessage.h). New reasons are new codes: the
// details stay a few fields, those of text files and those of GIS layers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class LoadErrorCode {
  kNone,              // the last load succeeded, or none was made
  kCannotOpen,        // `system`: the system's reason
  kCannotRead,        // opened, but reading failed; `system`: the system's reason
  kEmpty,             // no line at all
  kFieldCount,        // `fields`: the number of fields on the first line; `semicolons`
  kNumberTooLarge,    // `line`, `column`: a number beyond the range of a double
  kTooManyLines,      // more lines than a table can index
  kOutOfMemory,       // the table does not fit in memory
  kFirstLineTooLong,  // the first line is longer than FirstLineSplitter::kMaxBytes
  kInputTooLarge,     // an input read once (a pipe, a device) outgrew the memory it may take
  kChanged,           // the file changed while the two passes read it
  kUtf16,             // the file is UTF-16 text
  kUtf32,             // the file is UTF-32 text
  // GIS files, read through GDAL.
  kGisUnreadable,    // not readable as the GIS file it is; `system`: GDAL's reason, if any
  kShapefilePart,    // a Shapefile without `file`, its .shx or .dbf
  kNoLayerNamed,     // no layer is named `layer`; `layers`: the file's layers
  kNotPoints,        // `layer` holds what `holds` says, not points
  kNoPointLayer,     // no layer holds points; `layers`: each with what it holds
  kNoFeatures,       // `layer` has no features
  kNoPoint,          // no feature of `layer` has a geometry
  kNoNumericField,   // `layer` has no numeric field
  kLayerUnreadable,  // reading `layer` stopped part way; `system`: GDAL's reason
  kTooManyPoints,    // `layer` has more points than a table can index
  kNoLayers,         // `layer` was asked of a file read as text
};

// What a GIS layer holds.
enum class LayerHolds {
  kPoints,
  kLines,
  kPolygons,
  kOtherGeometries,  // surfaces and curves of no simpler kind, and mixed kinds
  kNoGeometry,       // its features have no geometry field
  kNoFeatures,
};

struct LayerContent {
  std::string name;
  LayerHolds holds = LayerHolds::kPoints;
};

struct LoadError {
  LoadErrorCode code = LoadErrorCode::kNone;
  int64_t line = 0;         // 1-based line of the file
  std::string column;       // the column's name
  int64_t fields = 0;       // fields counted on the first line
  bool semicolons = false;  // the first line holds ';' (kFieldCount)
  std::string system;       // the system's text for an error number, without a final period
  std::string layer;        // a GIS layer's name
  LayerHolds holds = LayerHolds::kPoints;  // kNotPoints: what `layer` holds
  std::vector<LayerContent> layers;        // a GIS file's layers
  std::string file;                        // kShapefilePart: the missing file's name

  // A refusal with the system's text for `errorNumber` (an errno value).
  static LoadError FromSystem(LoadErrorCode code, int errorNumber);
};
