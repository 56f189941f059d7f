// The texts that tell the user what a load found (LoadNotes): the data
// settings dialog shows them and dalk-batch writes them to standard error.
#pragma once

#include <vector>

#include "core/LoadNotes.h"
#include "platform/base/CString.h"

// One sentence or two per note, in a fixed order; none for a load without
// notes.
std::vector<CString> LoadNoteTexts(const LoadNotes& notes);
