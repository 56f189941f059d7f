#include "tools/ProgressLine.h"

#include <algorithm>
#include <cmath>

#include "platform/base/TimeLeft.h"

namespace {

constexpr double kSecondsBetweenLines = 0.25;
// Short enough that the longest line, "42% done, 123.4 thousand pairs/s,
// estimating the time left" and this, stays within 80 columns; the message
// at the end of the run says it in full.
constexpr char kGridDidNotFitNote[] = " (all pairs, no grid)";

// "950 pairs/s", "12.3 thousand pairs/s", "4.6 million pairs/s", "1.2 billion pairs/s".
std::string PairRate(double perSecond) {
  static const struct {
    double scale;
    const char* word;
  } kScales[] = {{1e9, " billion"}, {1e6, " million"}, {1e3, " thousand"}};
  char text[64];
  for (const auto& scale : kScales) {
    if (perSecond >= scale.scale) {
      std::snprintf(text, sizeof text, "%.1f%s pairs/s", perSecond / scale.scale, scale.word);
      return text;
    }
  }
  std::snprintf(text, sizeof text, "%.0f pairs/s", perSecond);
  return text;
}

}  // namespace

ProgressLine::ProgressLine(std::FILE* terminal, bool show) : terminal_(terminal), show_(show) {}

ProgressLine::~ProgressLine() { Wipe(); }

std::string ProgressLine::Text(double elapsed, const RunProgress& progress, bool gridDidNotFit) {
  const int percent = static_cast<int>(std::floor(100 * std::clamp(progress.share, 0.0, 1.0)));
  std::string text = std::to_string(percent) + "% done, ";
  if (elapsed > 0) text += PairRate(static_cast<double>(progress.pairsExamined) / elapsed) + ", ";
  text += TimeLeftText(EstimateSecondsLeft(elapsed, progress.share));
  if (gridDidNotFit) text += kGridDidNotFitNote;
  return text;
}

void ProgressLine::Report(const RunProgress& progress) {
  if (!show_) return;
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  if (lastWritten_ >= 0 && elapsed - lastWritten_ < kSecondsBetweenLines) return;
  lastWritten_ = elapsed;
  const std::string text = Text(elapsed, progress, gridDidNotFit_);
  // Blanks over what is left of a longer line before.
  const size_t blanks = length_ > text.size() ? length_ - text.size() : 0;
  std::fprintf(terminal_, "\r%s%*s", text.c_str(), static_cast<int>(blanks), "");
  std::fflush(terminal_);
  length_ = std::max(length_, text.size());
}

void ProgressLine::Wipe() {
  if (!show_ || length_ == 0) return;
  std::fprintf(terminal_, "\r%*s\r", static_cast<int>(length_), "");
  std::fflush(terminal_);
  length_ = 0;
}
