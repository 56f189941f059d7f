/*
 * Builds a suggested path from the data file's folder and stem, a property and an ending.
 */
#include "plot/SuggestedFileName.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

// What no file name may hold, on any desktop.
bool Unfit(char ch) {
  // The cast keeps bytes from 0x80 up, negative where char is signed, from counting as control
  // characters.
  return static_cast<unsigned char>(ch) < 0x20 ||
         std::string_view("/\\:*?\"<>|").find(ch) != std::string_view::npos;
}

}  // namespace

CString SuggestedFileName(const CString& file, const CString& property, const char* ending) {
  std::string name = property.str();
  // Only the property is cleaned: "Zn/Cu" becomes "Zn_Cu".
  std::replace_if(name.begin(), name.end(), Unfit, '_');
  name += std::string("-") + ending;
  if (file.IsEmpty()) return CString(name);
  const std::filesystem::path beside(file.str());
  return CString((beside.parent_path() / (beside.stem().string() + "-" + name)).string());
}
