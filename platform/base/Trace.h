// Debug trace output (the destructors' lines). In debug builds it goes to
// standard error, in release builds nowhere; a test may install a sink that
// receives every line in any build.
#pragma once

#include <functional>
#include <string>

void AfxTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

using TraceSink = std::function<void(const std::string& text)>;

// Installs `sink` (or removes it with an empty function) and returns the
// previous one.
TraceSink SetTraceSink(TraceSink sink);
