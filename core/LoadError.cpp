/*
 * Copies strerror's text into the error at once, since later calls may overwrite it.
 */
#include "core/LoadError.h"

#include <cstring>

LoadError LoadError::FromSystem(LoadErrorCode code, int errorNumber) {
  LoadError error;
  error.code = code;
  error.system = std::strerror(errorNumber);
  return error;
}
