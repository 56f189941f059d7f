// LoadNotes: what a load that succeeded found and the user should know,
// because the table may not be what the file meant: signs of a spreadsheet's
// ';' separators or decimal commas in a text file, and what a GIS layer's
// reading left out, renamed or converted. The table only records them; the
// callers word them (LoadNotesMessage.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A field of a GIS layer that gives no column.
struct LeftOutField {
  std::string name;  // as the layer names it
  std::string kind;  // what it holds: "text", "date", "list", ...
};

// A field whose column has another name than the field.
struct RenamedField {
  std::string field;   // as the layer names it
  std::string column;  // the table's name for it
};

// What the coordinates of a GIS layer stand in, when not metres or degrees
// as they are.
struct CoordinateConversion {
  std::string unit;      // the layer's unit, as its coordinate system names it
  double factor = 1;     // metres (planar) or degrees (geographic) per unit
  bool degrees = false;  // geographic: converted to degrees, not metres
};

struct LoadNotes {
  // Text files: the first line (1-based, 0: none) that holds ';', which
  // separates no fields, and the first data line with a comma between two
  // digits beside blank or tab separators, where a decimal comma split a
  // number in two.
  int64_t semicolonLine = 0;
  int64_t decimalCommaLine = 0;

  // GIS layers.
  std::vector<LeftOutField> leftOut;       // fields that are not numbers
  std::vector<std::string> beyondColumns;  // numeric fields past the last column
  std::vector<RenamedField> renamed;
  bool conversion = false;  // the coordinates were converted (see converted)
  CoordinateConversion converted;
  bool noSystem = false;    // the layer has no coordinate system
  std::string otherSystem;  // a system neither geographic nor projected: its name
  int64_t multipoints = 0;  // features of several points, one row each

  bool Any() const {
    return semicolonLine > 0 || decimalCommaLine > 0 || !leftOut.empty() ||
           !beyondColumns.empty() || !renamed.empty() || conversion || noSystem ||
           !otherSystem.empty() || multipoints > 0;
  }
};
