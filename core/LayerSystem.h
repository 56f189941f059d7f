// LayerSystem: what a GIS layer's coordinate system makes of its x and y.
// A geographic system gives longitude/latitude in degrees, a projected (or
// local) one planar x,y in metres; coordinates in another unit (US survey
// feet, feet, grads) are converted by the unit's factor, and the notes say
// so. Without a system, or with one that is neither, the coordinates stay as
// they are and the coordinate type is left to the user, as for a text file.
#pragma once

#include <cstdint>
#include <optional>

#include "core/CoordinateSystem.h"
#include "core/LoadNotes.h"

class OGRSpatialReference;

struct LayerSystem {
  CoordinateSystem system;           // empty without a system
  std::optional<int16_t> coordType;  // CDataFile::kPlanar or kLonLat; none: the user's choice
  double factor = 1;                 // multiplies every coordinate; exactly 1 when none is needed
  bool swapAxes = false;             // the data's first axis is the northing or latitude
};

// The reading of `srs` (null: the layer has none); adds its notes.
LayerSystem ReadLayerSystem(const OGRSpatialReference* srs, LoadNotes& notes);
