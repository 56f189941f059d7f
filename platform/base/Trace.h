// Debug trace output (the destructors' lines). In debug builds it goes to
// standard error, in release builds nowhere; a test may install a sink that
// receives every line in any build.
#pragma once

#include <functional>
#include <string>
#include <utility>

void AfxTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

using TraceSink = std::function<void(const std::string& text)>;

// Installs `sink` (or removes it with an empty function) and returns the
// previous one.
TraceSink SetTraceSink(TraceSink sink);

// Installs `sink` for its own lifetime and puts the previous sink back when
// it goes, also when a failed assertion leaves the scope early. Declare it
// after whatever the sink writes to, so that the sink goes first.
class ScopedTraceSink {
 public:
  explicit ScopedTraceSink(TraceSink sink) : previous_(SetTraceSink(std::move(sink))) {}
  ~ScopedTraceSink() { SetTraceSink(std::move(previous_)); }
  ScopedTraceSink(const ScopedTraceSink&) = delete;
  ScopedTraceSink& operator=(const ScopedTraceSink&) = delete;

 private:
  TraceSink previous_;
};
