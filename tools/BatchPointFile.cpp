/*
 * Loads the run's points into a table and lets the command line override the coordinate type and
 * system that come with the file.
 */
#include "tools/BatchPointFile.h"

#include "core/LoadErrorMessage.h"
#include "core/LoadNotesMessage.h"

bool LoadBatchPointFile(const BatchOptions& options, const std::string& path, CDataFile& table,
                        std::FILE* err) {
  // A negative result is a refusal; the notes and coordinate type below are then skipped.
  if (table.Load(path.c_str(), options.layer.c_str()) < 0) {
    std::fprintf(err, "%s\n", LoadFailureMessage(table.GetLoadError()).GetString());
    return false;
  }
  for (const CString& note : LoadNoteTexts(table.GetLoadNotes())) {
    std::fprintf(err, "%s\n", note.GetString());
  }
  // A text file, and a layer without a system, keep the table's default.
  if (options.coordTypeGiven) table.SetCoordType(options.coordType);
  return true;
}

std::string BatchCrsDefinition(const BatchOptions& options, const CDataFile& table) {
  return !options.crs.empty() ? options.crs : table.GetCoordinateSystem().wkt;
}
