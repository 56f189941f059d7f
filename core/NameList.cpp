/*
 * Joins the leading names and counts the rest.
 */
#include "core/NameList.h"

#include <algorithm>

std::string NameList(const std::vector<std::string>& names, std::size_t limit) {
  const std::size_t listed = std::min(names.size(), std::max<std::size_t>(limit, 1));
  std::string text;
  for (std::size_t i = 0; i < listed; ++i) {
    // A cut list never reaches names.size() here, so its only " and " comes before the count.
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  if (listed < names.size()) text += " and " + std::to_string(names.size() - listed) + " more";
  return text;
}
