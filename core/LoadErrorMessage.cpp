#include "core/LoadErrorMessage.h"

#include <cinttypes>

#include "core/FirstLineSplitter.h"
#include "core/ShownName.h"

namespace {

CString FieldCountReason(int64_t fields) {
  CString text;
  if (fields == 0) {
    text.Format("The first line has no field, where %d to %d are needed.",
                FirstLineSplitter::kMinFields, FirstLineSplitter::kMaxFields);
  } else {
    text.Format("The first line has %" PRId64 " field%s, where %d to %d are needed.", fields,
                fields == 1 ? "" : "s", FirstLineSplitter::kMinFields,
                FirstLineSplitter::kMaxFields);
  }
  return text;
}

}  // namespace

CString LoadErrorReason(const LoadError& error) {
  CString text;
  switch (error.code) {
    case LoadErrorCode::kNone:
      break;
    case LoadErrorCode::kCannotOpen:
      text = "The file cannot be opened: " + CString(error.system) + ".";
      break;
    case LoadErrorCode::kCannotRead:
      text = "The file cannot be read: " + CString(error.system) + ".";
      break;
    case LoadErrorCode::kEmpty:
      text = "The file is empty.";
      break;
    case LoadErrorCode::kFieldCount:
      text = FieldCountReason(error.fields);
      // Spreadsheets in many countries export with ';', which is no separator.
      if (error.semicolons) {
        text +=
            " Fields are separated by blanks, tabs or commas; this line seems to use "
            "semicolons.";
      }
      break;
    case LoadErrorCode::kNumberTooLarge:
      text.Format("The number on line %" PRId64 " in column ", error.line);
      text += ShownName(error.column) + " is too large.";
      break;
    case LoadErrorCode::kTooManyLines:
      text = "The file has more than 2147483647 lines.";
      break;
    case LoadErrorCode::kOutOfMemory:
      text = "The file is too large for the memory of this computer.";
      break;
    case LoadErrorCode::kFirstLineTooLong:
      text.Format("The first line is longer than %" PRId64 " MiB.",
                  FirstLineSplitter::kMaxBytes >> 20);
      break;
    case LoadErrorCode::kInputTooLarge:
      text =
          "The input is too large for the memory of this computer: it is not a regular file "
          "(a pipe or a device) and is held in memory while it is read. Save it to a file and "
          "open that.";
      break;
    case LoadErrorCode::kChanged:
      text = "The point file changed while it was read.";
      break;
    case LoadErrorCode::kUtf16:
      text = "The file is UTF-16 text; save it as UTF-8 or plain text.";
      break;
    case LoadErrorCode::kUtf32:
      text = "The file is UTF-32 text; save it as UTF-8 or plain text.";
      break;
  }
  return text;
}

CString LoadFailureMessage(const LoadError& error) {
  const CString reason = LoadErrorReason(error);
  return reason.IsEmpty() ? CString("File Not Exist or Format Error!")
                          : "File Not Exist or Format Error!\n" + reason;
}
