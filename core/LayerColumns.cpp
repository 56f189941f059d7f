/*
 * Chooses which fields of a layer become table columns and gives them unique names.
 * MapLayerColumns goes through the fields once, in order, and each one is either kept, left out
 * for its kind or listed as beyond the limit. The two coordinate names come first, so names[k + 2]
 * belongs to the layer field fields[k].
 */
#include "core/LayerColumns.h"

#include <set>

#include "core/FirstLineSplitter.h"

namespace {

// The name with every byte that would split or end a result file's field
// replaced by '_'; "FIELD<column>" for an empty one.
std::string ColumnName(const std::string& field, std::size_t column) {
  // The column counts from 0 with the coordinates included, so an unnamed first numeric field
  // becomes "FIELD2".
  if (field.empty()) return "FIELD" + std::to_string(column);
  std::string name = field;
  for (char& ch : name) {
    const unsigned char byte = static_cast<unsigned char>(ch);
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 names whole.
    if (byte < 0x20 || byte == 0x7F || ch == ' ' || ch == ',') ch = '_';
  }
  return name;
}

}  // namespace

bool IsNumeric(FieldKind kind) {
  return kind == FieldKind::kInteger || kind == FieldKind::kInteger64 || kind == FieldKind::kReal;
}

const char* FieldKindText(FieldKind kind) {
  switch (kind) {
    case FieldKind::kInteger:
    case FieldKind::kInteger64:
      return "integer";
    case FieldKind::kReal:
      return "real";
    case FieldKind::kText:
      return "text";
    case FieldKind::kDate:
      return "date";
    case FieldKind::kTime:
      return "time";
    case FieldKind::kDateTime:
      return "date and time";
    case FieldKind::kBinary:
      return "binary";
    case FieldKind::kList:
      return "list";
    case FieldKind::kKmlDisplay:
      return "KML display element";
    case FieldKind::kOther:
      break;
  }
  return "other";
}

LayerColumns MapLayerColumns(const std::vector<LayerField>& fields, bool geographic) {
  LayerColumns columns;
  columns.names =
      geographic ? std::vector<std::string>{"LON", "LAT"} : std::vector<std::string>{"X", "Y"};
  std::set<std::string> taken(columns.names.begin(), columns.names.end());
  const std::size_t maxColumns = FirstLineSplitter::kMaxFields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const LayerField& field = fields[i];
    if (!IsNumeric(field.kind)) {
      columns.leftOut.push_back({field.name, FieldKindText(field.kind)});
      continue;
    }
    // With 29 columns at most and two taken by coordinates, 27 numeric fields fit.
    if (columns.names.size() >= maxColumns) {
      columns.beyondColumns.push_back(field.name);
      continue;
    }
    const std::string base = ColumnName(field.name, columns.names.size());
    std::string name = base;
    // With X and Y taken, two fields named "X" become "X_2" and "X_3".
    for (int suffix = 2; taken.count(name) > 0; ++suffix) {
      name = base + "_" + std::to_string(suffix);
    }
    taken.insert(name);
    if (name != field.name) columns.renamed.push_back({field.name, name});
    columns.names.push_back(name);
    // The index counts skipped fields too, so it is valid in the caller's `fields`.
    columns.fields.push_back(static_cast<int>(i));
  }
  return columns;
}
