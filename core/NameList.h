// Names in a sentence: "a", "a and b", "a, b and c", and beyond a limit
// "a, b, ... and 5 more", so that a message stays readable for a file of
// hundreds of fields or layers.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

std::string NameList(const std::vector<std::string>& names, std::size_t limit = 10);
