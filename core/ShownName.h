// A column name as messages show it: every NUL byte as '?', as the result
// header writes it, so that a message passed on as a C string (standard
// error, a message box) does not end at the name.
#pragma once

#include <string>

std::string ShownName(std::string name);
