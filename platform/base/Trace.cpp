/*
 * Formats trace text for the installed sink, or prints it to standard error in debug builds when
 * there is none.
 */
#include "platform/base/Trace.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "platform/base/CString.h"

namespace {
TraceSink& Sink() {
  // Built on first use, so tracing also works during static initialisation.
  static TraceSink sink;
  return sink;
}
}  // namespace

TraceSink SetTraceSink(TraceSink sink) { return std::exchange(Sink(), std::move(sink)); }

void AfxTrace(const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (Sink()) {
    CString text;
    text.FormatV(format, args);
    Sink()(text.str());
  } else {
#ifndef NDEBUG
    std::vfprintf(stderr, format, args);
#endif
  }
  va_end(args);
}
