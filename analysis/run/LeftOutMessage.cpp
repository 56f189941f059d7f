/*
 * Builds the text on cells left out of a run: an item for the points, one per property with
 * missing values, joined into a list, then a sentence that locates and quotes the first such cell.
 * Property and column names go through ShownName, while the cell's own text is escaped here.
 */
#include "analysis/run/LeftOutMessage.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/ShownName.h"

namespace {

std::string Count(int32_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "a", "a and b", "a, b and c".
std::string List(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

// The cast to unsigned char keeps bytes from 0x80 up, as in UTF-8, from counting as negative where
// char is signed and so as below 0x20; they pass unchanged.
std::string Shown(const std::string& field) {
  std::string text;
  for (char ch : field) {
    const unsigned char byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7f) {
      // Backslash, x, two hex digits and the closing null make five bytes.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      text += escape;
    } else {
      text += ch;
    }
  }
  return text;
}

std::string FirstCell(const LeftOutCells& leftOut) {
  const MissingCell& cell = leftOut.first;
  const std::string place = "The first is on line " + std::to_string(cell.line) + ", column " +
                            ShownName(leftOut.firstColumn.str());
  // Asked first, because a line without the field would otherwise be told as one with an empty
  // field.
  if (!cell.hasField) return place + ", where the line has no field.";
  if (cell.field.empty() && !cell.cut) return place + ": an empty field.";
  return place + ": \"" + Shown(cell.field) + (cell.cut ? "..." : "") + "\".";
}

}  // namespace

CString LeftOutMessage(const LeftOutCells& leftOut) {
  if (!leftOut.Any()) return CString();
  std::vector<std::string> items;
  if (leftOut.points > 0) {
    items.push_back(Count(leftOut.points, "point", "points") + " with a missing coordinate");
  }
  for (size_t p = 0; p < leftOut.values.size(); ++p) {
    // The index p is shared by values and names, so a property without gaps is skipped, not
    // removed.
    if (leftOut.values[p] == 0) continue;
    items.push_back(Count(leftOut.values[p], "value", "values") + " of " +
                    ShownName(leftOut.names[p].str()));
  }
  return CString("Cells that hold no number were left out: " + List(items) + ". " +
                 FirstCell(leftOut));
}
