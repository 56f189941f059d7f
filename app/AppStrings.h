// The application's string table.
#pragma once

// Registers the application's strings with the window layer (string 101,
// the system-menu entry "&About Dalk..."). Safe to call more than once.
void RegisterAppStrings();
