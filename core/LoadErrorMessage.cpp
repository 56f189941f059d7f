/*
 * Turns a LoadError into the text the user reads. LoadErrorReason chooses a sentence by the
 * error's code and fills in the details that belong to that code, with small helpers for the parts
 * whose wording varies. Names of columns, layers and files pass through ShownName on their way
 * into a sentence. LoadFailureMessage then puts the fixed first line before the reason.
 */
#include "core/LoadErrorMessage.h"

#include <algorithm>
#include <cinttypes>
#include <string>
#include <vector>

#include "core/FirstLineSplitter.h"
#include "core/NameList.h"
#include "core/ShownName.h"

namespace {

// Zero fields get a sentence of their own, and one field drops the plural: 1 gives "has 1 field",
// 2 gives "has 2 fields". The limits are read from FirstLineSplitter, so the text follows when
// they change.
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

// The switch has no default, which lets a compiler warn when a new LayerHolds value is not
// handled. kNoFeatures leaves the switch for the return below it, which also gives the function a
// result on every path.
const char* HoldsText(LayerHolds holds) {
  switch (holds) {
    case LayerHolds::kPoints:
      return "points";
    case LayerHolds::kLines:
      return "lines";
    case LayerHolds::kPolygons:
      return "polygons";
    case LayerHolds::kOtherGeometries:
      return "geometries other than points";
    case LayerHolds::kNoGeometry:
      return "no geometry";
    case LayerHolds::kNoFeatures:
      break;
  }
  return "no features";
}

// GDAL's reason after a colon, or a period alone when it gave none.
std::string Because(const std::string& reason) {
  // The reason must come without a final period, since one is added here: "disk full" becomes ":
  // disk full.".
  return reason.empty() ? "." : ": " + reason + ".";
}

}  // namespace

CString LoadErrorReason(const LoadError& error) {
  CString text;
  // Each code but kNone sets a text, and LoadFailureMessage relies on that. A new code needs its
  // own case here, or its reason stays empty.
  switch (error.code) {
    case LoadErrorCode::kNone:
      break;
    case LoadErrorCode::kCannotOpen:
      // Unlike Because, this writes the colon in any case, so it counts on `system` being filled.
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
        // The hint follows the count because the count alone can puzzle: a line such as a;b;c is a
        // single field here.
        text +=
            " Fields are separated by blanks, tabs or commas; this line seems to use "
            "semicolons.";
      }
      break;
    case LoadErrorCode::kNumberTooLarge:
      text.Format("The number on line %" PRId64 " in column ", error.line);
      // The name is appended after Format has run, so a percent sign in it stays plain text.
      text += ShownName(error.column) + " is too large.";
      break;
    case LoadErrorCode::kTooManyLines:
      // The number is the largest int32_t, written out here and again for kTooManyPoints; both
      // must change if the limit does.
      text = "The file has more than 2147483647 lines.";
      break;
    case LoadErrorCode::kOutOfMemory:
      text = "The file is too large for the memory of this computer.";
      break;
    case LoadErrorCode::kFirstLineTooLong:
      // The shift by 20 bits turns bytes into whole MiB, rounding down: 67108864 would show as 64.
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
    case LoadErrorCode::kGisUnreadable:
      // An empty reason is replaced before Because sees it, so this text always names a cause.
      // kLayerUnreadable passes its reason on unchanged and may end in a period alone.
      text = "The file cannot be read as a GIS file" +
             CString(Because(error.system.empty() ? "GDAL knows no format of this content"
                                                  : error.system));
      break;
    case LoadErrorCode::kShapefilePart:
      text = "The Shapefile has no " + ShownName(error.file) +
             " beside it: a Shapefile is read from its .shp, .shx and .dbf files together.";
      break;
    case LoadErrorCode::kNoLayerNamed: {
      std::vector<std::string> names;
      for (const LayerContent& layer : error.layers) names.push_back(ShownName(layer.name));
      text = "The file has no layer named " + ShownName(error.layer) +
             (names.empty() ? CString("; it has no layers.")
                            : CString("; its layers are " + NameList(names) + "."));
      break;
    }
    case LoadErrorCode::kNotPoints:
      text = "The layer " + ShownName(error.layer) + " holds " + HoldsText(error.holds) +
             "; Dalk needs points.";
      break;
    case LoadErrorCode::kNoPointLayer: {
      std::vector<std::string> layers;
      for (const LayerContent& layer : error.layers) {
        // Each entry pairs a layer with its content, as in "roads holds lines", so one sentence
        // explains the refusal of all of them.
        layers.push_back(ShownName(layer.name) + " holds " + HoldsText(layer.holds));
      }
      text = layers.empty() ? CString("The file has no layers; Dalk needs a layer of points.")
                            : CString("No layer of the file holds points: " + NameList(layers) +
                                      ". Dalk needs points.");
      break;
    }
    case LoadErrorCode::kNoFeatures:
      text = "The layer " + ShownName(error.layer) + " has no features.";
      break;
    case LoadErrorCode::kNoPoint:
      // Differs from kNoFeatures: here the layer has features, but none has a geometry.
      text = "The layer " + ShownName(error.layer) +
             " has no point: the geometry of every feature is empty.";
      break;
    case LoadErrorCode::kNoNumericField:
      text = "The layer " + ShownName(error.layer) +
             " has no numeric field (integer or real), so it holds no property to analyse.";
      break;
    case LoadErrorCode::kLayerUnreadable:
      text = "The layer " + ShownName(error.layer) + " cannot be read whole" +
             CString(Because(error.system));
      break;
    case LoadErrorCode::kTooManyPoints:
      text = "The layer " + ShownName(error.layer) + " has more than 2147483647 points.";
      break;
    case LoadErrorCode::kNoLayers:
      text = "The file is read as a text point file, which has no layers, so none named " +
             ShownName(error.layer) + ".";
      break;
  }
  return text;
}

CString LoadFailureMessage(const LoadError& error) {
  const CString reason = LoadErrorReason(error);
  // The reason is empty only when no error was recorded; the first line then stands without a line
  // break after it.
  return reason.IsEmpty() ? CString("File Not Exist or Format Error!")
                          : "File Not Exist or Format Error!\n" + reason;
}
