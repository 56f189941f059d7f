// Fuzz target: a described GIS layer (its fields' names and kinds, and
// whether its system is geographic), made from arbitrary bytes, mapped to
// the columns of a point table the way a layer's reading maps it; GDAL's own
// parsing stays out. Every field must end up in exactly one place (a column
// in layer order, left out, or beyond the last column), the columns must be
// at most 29 with unique names that a result file can hold, and the notes
// that name them must be worded without fault.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/LayerColumns.h"
#include "core/LoadNotesMessage.h"

namespace {

constexpr int kKinds = static_cast<int>(FieldKind::kOther) + 1;

// Flags, then per field: its kind, the length of its name, the name.
std::vector<LayerField> Fields(const uint8_t* data, size_t size, size_t& at) {
  std::vector<LayerField> fields;
  while (at + 2 <= size) {
    LayerField field;
    field.kind = static_cast<FieldKind>(data[at++] % kKinds);
    const size_t length = data[at++] % 24;
    for (size_t i = 0; i < length && at < size; ++i) field.name += static_cast<char>(data[at++]);
    fields.push_back(field);
  }
  return fields;
}

bool FitForAResultFile(const std::string& name) {
  if (name.empty()) return false;
  for (char ch : name) {
    const unsigned char byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7F || ch == ' ' || ch == ',') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool geographic = (data[0] & 1) != 0;
  size_t at = 1;
  const std::vector<LayerField> fields = Fields(data, size, at);
  const LayerColumns columns = MapLayerColumns(fields, geographic);

  FUZZ_CHECK(columns.names.size() >= 2 && columns.names.size() <= 29);
  FUZZ_CHECK(columns.names[0] == (geographic ? "LON" : "X"));
  FUZZ_CHECK(columns.names[1] == (geographic ? "LAT" : "Y"));
  FUZZ_CHECK(columns.fields.size() + 2 == columns.names.size());
  const std::set<std::string> unique(columns.names.begin(), columns.names.end());
  FUZZ_CHECK(unique.size() == columns.names.size());
  for (const std::string& name : columns.names) FUZZ_CHECK(FitForAResultFile(name));

  // Each field in one place, in layer order within each.
  size_t column = 0, leftOut = 0, beyond = 0, renamed = 0;
  for (size_t i = 0; i < fields.size(); ++i) {
    const LayerField& field = fields[i];
    if (!IsNumeric(field.kind)) {
      FUZZ_CHECK(leftOut < columns.leftOut.size());
      FUZZ_CHECK(columns.leftOut[leftOut].name == field.name);
      FUZZ_CHECK(columns.leftOut[leftOut].kind == FieldKindText(field.kind));
      ++leftOut;
    } else if (column < columns.fields.size() && columns.fields[column] == static_cast<int>(i)) {
      FUZZ_CHECK(beyond == 0);  // no column after a field beyond the last one
      const std::string& name = columns.names[column + 2];
      if (name != field.name) {
        FUZZ_CHECK(renamed < columns.renamed.size());
        FUZZ_CHECK(columns.renamed[renamed].field == field.name);
        FUZZ_CHECK(columns.renamed[renamed].column == name);
        ++renamed;
      }
      ++column;
    } else {
      FUZZ_CHECK(columns.names.size() == 29);
      FUZZ_CHECK(beyond < columns.beyondColumns.size());
      FUZZ_CHECK(columns.beyondColumns[beyond] == field.name);
      ++beyond;
    }
  }
  FUZZ_CHECK(column == columns.fields.size());
  FUZZ_CHECK(leftOut == columns.leftOut.size());
  FUZZ_CHECK(beyond == columns.beyondColumns.size());
  FUZZ_CHECK(renamed == columns.renamed.size());

  LoadNotes notes;
  notes.leftOut = columns.leftOut;
  notes.beyondColumns = columns.beyondColumns;
  notes.renamed = columns.renamed;
  const std::vector<CString> texts = LoadNoteTexts(notes);
  FUZZ_CHECK(texts.size() == (notes.leftOut.empty() ? 0u : 1u) +
                                 (notes.beyondColumns.empty() ? 0u : 1u) +
                                 (notes.renamed.empty() ? 0u : 1u));
  for (const CString& text : texts) FUZZ_CHECK(!text.IsEmpty() && text.str().back() == '.');
  return 0;
}
