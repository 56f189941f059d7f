// The application's string table.
#pragma once

// Registers the application's strings with the window layer (string 101,
// the system-menu entry "&About Dalk..."). Safe to call more than once.
void RegisterAppStrings();

// The progress dialog's line while a run goes through the pairs, and the
// line once its grid did not fit in memory and it compares every pair.
extern const char kGoingThroughPairs[];
extern const char kComparingEveryPair[];
