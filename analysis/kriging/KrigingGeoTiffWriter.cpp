/*
 * Streams kriging results into a GeoTIFF through GDAL and turns reference system definitions into
 * WKT. Begin creates the dataset and its metadata, Write fills in runs of whole rows band by band,
 * and Finish closes the file; they share the open dataset and the column and property counts that
 * Begin stores, so Begin has to succeed first. Failures are gathered by a local GdalErrors and
 * handed back as text.
 */
#include "analysis/kriging/KrigingGeoTiffWriter.h"

#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "core/GdalErrors.h"

namespace {

// errno's text when GDAL's failure came with one (a full disk), else its
// message.
std::string Reason(const GdalErrors& errors) {
  if (errors.errorNumber() != 0) return std::strerror(errors.errorNumber());
  // EIO's text stands in when neither errno nor GDAL gives a reason, so the caller still gets a
  // message.
  return errors.failed() ? errors.failure() : std::string(std::strerror(EIO));
}

}  // namespace

bool CrsWkt(const std::string& definition, std::string& wkt, std::string& error) {
  GdalErrors errors;
  OGRSpatialReference reference;
  if (reference.SetFromUserInput(definition.c_str()) != OGRERR_NONE) {
    error = errors.failed() ? Reason(errors) : "GDAL does not know it";
    return false;
  }
  reference.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  char* text = nullptr;
  if (reference.exportToWkt(&text) != OGRERR_NONE || text == nullptr) {
    CPLFree(text);
    error = "GDAL cannot write it as WKT";
    return false;
  }
  wkt = text;
  // GDAL allocated the text and the caller owns it, so it is copied into wkt first and then
  // released with CPLFree.
  CPLFree(text);
  return true;
}

KrigingGeoTiffWriter::KrigingGeoTiffWriter(std::string path) : path_(std::move(path)) {}

// The dataset is still open here only if the run ended before Finish, as after a failed write.
// Errors from this close have nowhere to go and are dropped.
KrigingGeoTiffWriter::~KrigingGeoTiffWriter() {
  if (dataset_ != nullptr) {
    GdalErrors quiet;
    GDALClose(dataset_);
  }
}

bool KrigingGeoTiffWriter::Begin(const KrigingLayout& layout, std::string& error) {
  if (!layout.grid) {
    error = "a GeoTIFF needs a grid of targets";
    return false;
  }
  GdalErrors errors;
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
  if (driver == nullptr) {
    error = "GDAL has no GeoTIFF driver";
    return false;
  }
  const GridGeometry& grid = layout.geometry;
  columns_ = grid.columns;
  properties_ = layout.names.size();
  char** options = nullptr;
  // The format is settled at creation, since classic TIFF has 32-bit offsets: 10000 by 10000 cells
  // with three properties already need 4.8 GB.
  options = CSLSetNameValue(options, "BIGTIFF", "IF_SAFER");
  options = CSLSetNameValue(options, "INTERLEAVE", "BAND");
  dataset_ =
      driver->Create(path_.c_str(), static_cast<int>(grid.columns), static_cast<int>(grid.rows),
                     static_cast<int>(2 * properties_), GDT_Float64, options);
  CSLDestroy(options);
  if (dataset_ == nullptr) {
    error = Reason(errors);
    return false;
  }
  // Row steps are negative because rows run downward. With 100, 25, 0, 500, 0, -20, the cell at
  // column 3, row 2 has its top left corner at (175, 460).
  double transform[6] = {grid.xMin, grid.cellX, 0, grid.yMax(), 0, -grid.cellY};
  dataset_->SetGeoTransform(transform);
  if (!layout.crsWkt.empty()) {
    OGRSpatialReference reference;
    if (reference.importFromWkt(layout.crsWkt.c_str()) == OGRERR_NONE) {
      // EPSG:4326 itself puts latitude first; this keeps longitude as x, as the geotransform has
      // it.
      reference.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
      dataset_->SetSpatialRef(&reference);
    }
  }
  for (size_t p = 0; p < properties_; ++p) {
    for (int k = 0; k < 2; ++k) {
      // GDAL numbers bands from 1, so p = 1 and k = 1 give band 4.
      GDALRasterBand* band = dataset_->GetRasterBand(static_cast<int>(2 * p) + k + 1);
      band->SetDescription((layout.names[p] + (k == 0 ? "" : "_var")).c_str());
      band->SetNoDataValue(std::numeric_limits<double>::quiet_NaN());
    }
  }
  if (errors.failed()) {
    error = Reason(errors);
    return false;
  }
  return true;
}

bool KrigingGeoTiffWriter::Write(const KrigingRows& rows, const std::string&, std::string& error) {
  GdalErrors errors;
  // A run must begin and end on row boundaries: with 100 columns, first 300 and count 200 become
  // row 3 and 2 rows.
  const int firstRow = static_cast<int>(rows.first / columns_);
  const int rowCount = static_cast<int>(rows.count / columns_);
  const int width = static_cast<int>(columns_);
  for (size_t p = 0; p < properties_; ++p) {
    for (int k = 0; k < 2; ++k) {
      GDALRasterBand* band = dataset_->GetRasterBand(static_cast<int>(2 * p) + k + 1);
      // RasterIO takes a mutable buffer for both directions, but with GF_Write it only reads from
      // it.
      double* values = const_cast<double*>(k == 0 ? rows.prediction[p] : rows.variance[p]);
      if (band->RasterIO(GF_Write, 0, firstRow, width, rowCount, values, width, rowCount,
                         GDT_Float64, 0, 0, nullptr) != CE_None ||
          band->FlushCache(false) != CE_None) {
        error = Reason(errors);
        return false;
      }
    }
  }
  if (errors.failed()) {
    error = Reason(errors);
    return false;
  }
  return true;
}

bool KrigingGeoTiffWriter::Finish(std::string& error) {
  GdalErrors errors;
  // The member is cleared before the close so that the destructor cannot close the dataset again.
  // Closing may still write, so errors are checked afterwards.
  GDALDataset* dataset = std::exchange(dataset_, nullptr);
  GDALClose(dataset);
  if (errors.failed()) {
    error = Reason(errors);
    return false;
  }
  return true;
}
