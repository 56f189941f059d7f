// Ticks at round numbers for a drawn axis. Standard library only.
#pragma once

#include <string>
#include <vector>

// The multiples of a step of 1, 2 or 5 times a power of ten that lie from
// `lowest` to `highest` (both included), in increasing order: the smallest
// such step that gives at most `most` (at least 1) ticks. Empty unless
// lowest < highest, both finite.
std::vector<double> RoundTicks(double lowest, double highest, int most);

// A tick's text: "%g" of the value, and "0" for a value within a millionth
// of the ticks' step of 0 (a sum of steps may miss 0 by a rounding error).
std::string TickText(double tick, double step);
