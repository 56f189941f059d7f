// LayerColumns: which columns a point table read from a GIS layer gets. The
// geometry's x and y come first ("X" and "Y", or "LON" and "LAT" for a
// geographic system), then every numeric field (integer, 64-bit integer,
// real) in the layer's order under its own name, up to the table's 29
// columns. Other fields are left out, and so are numeric fields beyond the
// last column; both are listed. A column name holds no blank, tab, comma or
// control character (each becomes '_'), since result files separate their
// columns by them, and no name is taken twice: a name already taken gets
// "_2", "_3", ... These are the renamed fields.
#pragma once

#include <string>
#include <vector>

#include "core/LoadNotes.h"

enum class FieldKind {
  kInteger,
  kInteger64,
  kReal,
  kText,
  kDate,
  kTime,
  kDateTime,
  kBinary,
  kList,
  kKmlDisplay,  // a KML display element that LIBKML reads as an integer field
  kOther,
};

// True for the kinds that give a column.
bool IsNumeric(FieldKind kind);
// What a field of the kind holds, as a note names it: "text", "date", ...
const char* FieldKindText(FieldKind kind);

struct LayerField {
  std::string name;
  FieldKind kind = FieldKind::kOther;
};

struct LayerColumns {
  std::vector<std::string> names;  // every column's name, the two coordinates first
  std::vector<int> fields;         // the layer field of column 2, 3, ...
  std::vector<LeftOutField> leftOut;
  std::vector<std::string> beyondColumns;
  std::vector<RenamedField> renamed;
};

// The columns of a layer with `fields`, in their order.
LayerColumns MapLayerColumns(const std::vector<LayerField>& fields, bool geographic);
