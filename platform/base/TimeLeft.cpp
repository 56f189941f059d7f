/*
 * Turns the elapsed seconds and the share done into a remaining time and its wording. ProgressText
 * passes the result of EstimateSecondsLeft to TimeLeftText, with a negative number as the sign
 * that there is no estimate yet. The functions keep no state between calls.
 */
#include "platform/base/TimeLeft.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kLeastElapsed = 1.0;  // seconds
constexpr double kLeastShare = 0.01;

// `seconds` rounded up to a multiple of `step`.
long RoundUp(double seconds, long step) {
  return static_cast<long>(std::ceil(seconds / static_cast<double>(step))) * step;
}

}  // namespace

double EstimateSecondsLeft(double elapsed, double share) {
  // Written as negated comparisons so that NaN is turned away too; the lower limit on the share
  // also keeps the division clear of zero.
  if (!(elapsed >= kLeastElapsed) || !(share >= kLeastShare)) return -1;
  return elapsed * (1 - std::min(share, 1.0)) / share;
}

std::string TimeLeftText(double secondsLeft) {
  if (!(secondsLeft >= 0)) return "estimating the time left";
  char text[64];
  if (secondsLeft <= 10) {
    std::snprintf(text, sizeof text, "about %ld s left", std::max(1L, RoundUp(secondsLeft, 1)));
  } else if (secondsLeft <= 60) {
    std::snprintf(text, sizeof text, "about %ld s left", RoundUp(secondsLeft, 5));
  } else if (secondsLeft <= 600) {
    // Rounding comes before the split: 119 becomes 120 and reads "2 min", not "1 min 60 s".
    const long seconds = RoundUp(secondsLeft, 10);
    if (seconds % 60 == 0) {
      std::snprintf(text, sizeof text, "about %ld min left", seconds / 60);
    } else {
      std::snprintf(text, sizeof text, "about %ld min %ld s left", seconds / 60, seconds % 60);
    }
  } else {
    // Likewise 3541 s becomes 60 minutes here and so reads "1 h".
    const long minutes = RoundUp(secondsLeft, 60) / 60;
    if (minutes < 60) {
      std::snprintf(text, sizeof text, "about %ld min left", minutes);
    } else if (minutes % 60 == 0) {
      std::snprintf(text, sizeof text, "about %ld h left", minutes / 60);
    } else {
      std::snprintf(text, sizeof text, "about %ld h %ld min left", minutes / 60, minutes % 60);
    }
  }
  return text;
}

std::string ProgressText(double elapsed, double share) {
  const int percent = static_cast<int>(std::floor(100 * std::clamp(share, 0.0, 1.0)));
  return std::to_string(percent) + "% done, " + TimeLeftText(EstimateSecondsLeft(elapsed, share));
}
