#!/usr/bin/env python3
"""Writes soil_samples.gpkg: the points of soil_samples.txt as a GIS layer.

The 300 soil samples of soil_samples.txt (made by make_soil_samples.py) as
the point layer "soil_samples" of a GeoPackage in the Dutch national grid,
Amersfoort / RD New (EPSG:28992): the field of 1000 m x 800 m is moved to
x 155000, y 463000 (near Amersfoort), and Zn, Pb and pH become real fields.
A sample without a value would get a null field. Dalk reads the layer as
planar x,y in metres, and its result file is byte for byte that of
`dalk-batch --planar soil_samples.txt`: the move keeps every difference of
two coordinates as it was.

Needs GDAL's Python bindings (Debian: python3-gdal), which the system's
python3 has once that package is installed. The output is the same on every
run. Usage:
  /usr/bin/python3 make_soil_gpkg.py [INPUT [OUTPUT]]
  (default: soil_samples.txt and soil_samples.gpkg beside this script)
"""

import os
import sys

try:
    from osgeo import gdal, ogr, osr
except ImportError:
    sys.exit("make_soil_gpkg.py needs GDAL's Python bindings: apt-get install python3-gdal, "
             "then run it with /usr/bin/python3")

EAST_M = 155000.0
NORTH_M = 463000.0
EPSG = 28992


def read_points(path):
    """The header's names and the rows of a point file, as floats (None: no number)."""
    with open(path, encoding="utf-8") as text:
        lines = [line.split() for line in text if line.strip()]
    names, rows = lines[0], []
    for fields in lines[1:]:
        row = []
        for field in fields:
            try:
                row.append(float(field))
            except ValueError:
                row.append(None)
        rows.append(row)
    return names, rows


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    source = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "soil_samples.txt")
    target = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "soil_samples.gpkg")
    names, rows = read_points(source)

    gdal.UseExceptions()
    # A fixed date for the GeoPackage's bookkeeping, so that every run writes
    # the same bytes.
    gdal.SetConfigOption("OGR_CURRENT_DATE", "2024-06-11T00:00:00Z")
    if os.path.exists(target):
        os.remove(target)
    dataset = ogr.GetDriverByName("GPKG").CreateDataSource(target)
    system = osr.SpatialReference()
    system.ImportFromEPSG(EPSG)
    system.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
    layer = dataset.CreateLayer("soil_samples", system, ogr.wkbPoint, ["SPATIAL_INDEX=NO"])
    for name in names[2:]:
        layer.CreateField(ogr.FieldDefn(name, ogr.OFTReal))
    layer.StartTransaction()
    for row in rows:
        feature = ogr.Feature(layer.GetLayerDefn())
        point = ogr.Geometry(ogr.wkbPoint)
        point.AddPoint_2D(row[0] + EAST_M, row[1] + NORTH_M)
        feature.SetGeometry(point)
        for index, value in enumerate(row[2:]):
            if value is None:
                feature.SetFieldNull(index)
            else:
                feature.SetField(index, value)
        layer.CreateFeature(feature)
    layer.CommitTransaction()
    dataset = None
    print(f"{os.path.relpath(target)}: {len(rows)} points of {', '.join(names[2:])} in "
          f"EPSG:{EPSG}")


if __name__ == "__main__":
    main()
