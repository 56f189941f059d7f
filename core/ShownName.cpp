/*
 * Replaces NUL bytes in a by-value copy; its length stays.
 */
#include "core/ShownName.h"

#include <algorithm>

std::string ShownName(std::string name) {
  std::replace(name.begin(), name.end(), '\0', '?');
  return name;
}
