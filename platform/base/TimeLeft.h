// The time a long task has left, estimated from how far it has come, and the
// words Dalk shows it in: the window's progress dialog and dalk-batch's
// progress line say it the same way.
#pragma once

#include <string>

// The seconds left after `elapsed` seconds with `share` (0 to 1) of the task
// done, if the rest goes at the pace so far; negative while there is too
// little to go on (under a second, or under 1% done).
double EstimateSecondsLeft(double elapsed, double share);

// "about 40 s left", "about 2 min 30 s left", "about 14 min left",
// "about 1 h 5 min left"; the seconds rounded up, to 5 s from 10 s on, to
// 10 s from a minute on and to whole minutes from 10 minutes on. A negative
// estimate reads "estimating the time left".
std::string TimeLeftText(double secondsLeft);

// "42% done, about 2 min 30 s left": the share in whole percent, rounded
// down, then the time left.
std::string ProgressText(double elapsed, double share);
