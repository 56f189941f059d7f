/*
 * Words the notes of a successful load for the user. LoadNoteTexts tests the notes one after
 * another and adds a text for each that is set, so the order of the tests is the order of the
 * result: text-file signs, then coordinates and multipoints, then fields.
 */
#include "core/LoadNotesMessage.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "core/FirstLineSplitter.h"
#include "core/NameList.h"
#include "core/ShownName.h"

namespace {

// A field's name as written in a note: in quotes when it holds a blank or
// is empty, so that the list stays readable.
std::string FieldName(const std::string& name) {
  const std::string shown = ShownName(name);
  return shown.empty() || shown.find_first_of(" \t,") != std::string::npos ? "\"" + shown + "\""
                                                                           : shown;
}

std::string Number(double value) {
  char text[32];
  // Ten significant digits without trailing zeros: 0.3048 stays as it is, and 1200/3937 is written
  // 0.3048006096.
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

}  // namespace

std::vector<CString> LoadNoteTexts(const LoadNotes& notes) {
  std::vector<CString> texts;
  // Shared by the formatted notes: push_back stores a copy, so the next Format can overwrite it.
  CString text;
  if (notes.semicolonLine > 0) {
    text.Format("Line %" PRId64
                " holds ';', which does not separate fields (blanks, tabs and commas do): a "
                "file saved with ';' between its fields is not read as meant. Save it with tabs "
                "or commas between the fields and points as decimal marks.",
                notes.semicolonLine);
    texts.push_back(text);
  }
  if (notes.decimalCommaLine > 0) {
    text.Format("Line %" PRId64
                " has a comma between two digits: commas separate fields, so a decimal comma "
                "splits its number in two. If the file uses decimal commas, save it with points "
                "as decimal marks.",
                notes.decimalCommaLine);
    texts.push_back(text);
  }
  if (notes.conversion) {
    const CoordinateConversion& c = notes.converted;
    // The factor is the size of one unit: feet of 0.3048 m give "(0.3048 m each)", grads "(0.9
    // degrees each)".
    texts.emplace_back("The coordinates are in " + c.unit + " (" + Number(c.factor) +
                       (c.degrees ? " degrees" : " m") + " each) and were converted to " +
                       (c.degrees ? "degrees." : "metres."));
  }
  // Ends both notes below, since in both cases the coordinate type is left to the user. It begins
  // in lower case because it follows a colon.
  static const char kChooseType[] =
      "as for a text file, the coordinates count as longitude/latitude in degrees unless x,y "
      "in metres is chosen.";
  if (notes.noSystem) {
    texts.emplace_back(std::string("The layer has no coordinate system: ") + kChooseType);
  }
  if (!notes.otherSystem.empty()) {
    texts.emplace_back("The layer's coordinate system " + notes.otherSystem +
                       " is neither geographic nor projected: " + kChooseType);
  }
  if (notes.multipoints > 0) {
    // Noun and verb change together: "1 feature holds", "2 features hold".
    text.Format("%" PRId64
                " feature%s several points: each point is a row with its feature's "
                "values.",
                notes.multipoints, notes.multipoints == 1 ? " holds" : "s hold");
    texts.push_back(text);
  }
  if (!notes.leftOut.empty()) {
    std::vector<std::string> fields;
    for (const LeftOutField& field : notes.leftOut) {
      fields.push_back(FieldName(field.name) + " (" + field.kind + ")");
    }
    // The parentheses around the choice are needed: + binds tighter than ?:, so without them the
    // list would join the plural text alone.
    texts.emplace_back(
        (notes.leftOut.size() == 1 ? "A field was left out: " : "Fields were left out: ") +
        NameList(fields) + ".");
  }
  if (!notes.beyondColumns.empty()) {
    std::vector<std::string> fields;
    for (const std::string& name : notes.beyondColumns) fields.push_back(FieldName(name));
    // The limit counts the two coordinate columns as well, so two fewer numeric fields than this
    // number fit.
    text.Format("A table has at most %d columns, so ", FirstLineSplitter::kMaxFields);
    texts.emplace_back(
        text.str() +
        (fields.size() == 1 ? "a numeric field was left out: " : "numeric fields were left out: ") +
        NameList(fields) + ".");
  }
  if (!notes.renamed.empty()) {
    std::vector<std::string> pairs;
    for (const RenamedField& field : notes.renamed) {
      // The field's name may hold blanks or be empty and so goes through FieldName; the column's
      // name has neither and needs no quotes.
      pairs.push_back("the field " + FieldName(field.field) + " is the column " +
                      ShownName(field.column));
    }
    texts.emplace_back(
        "Column names are unique and hold no blanks, tabs or commas: " + NameList(pairs) + ".");
  }
  return texts;
}
