// CoordinateSystem: a coordinate reference system as GDAL takes it back: its
// WKT, which OGRSpatialReference::SetFromUserInput and a GeoTIFF writer
// accept, and the name a user knows it by ("Amersfoort / RD New
// (EPSG:28992)"). Point tables read from GIS layers carry their layer's;
// dalk-batch --crs gives one for any input.
#pragma once

#include <string>

class OGRSpatialReference;

struct CoordinateSystem {
  std::string wkt;   // WKT2; empty: no system
  std::string name;  // the system's name, with its authority code where it has one

  bool empty() const { return wkt.empty(); }
};

// The system `definition` names: an authority code ("EPSG:28992"), WKT, a
// PROJ string, the path of a .prj file, or any other form that
// OGRSpatialReference::SetFromUserInput reads, never through the network.
// False, with GDAL's reason in `error`, when it names none.
bool CoordinateSystemFromDefinition(const std::string& definition, CoordinateSystem& system,
                                    std::string& error);

// The WKT and name of `srs`.
CoordinateSystem CoordinateSystemOf(const OGRSpatialReference& srs);
