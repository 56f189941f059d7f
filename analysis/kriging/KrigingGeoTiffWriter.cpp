#include "analysis/kriging/KrigingGeoTiffWriter.h"

#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>

namespace {

// Collects what GDAL reports on this thread while it lives, instead of
// printing it: the first failure's message and the errno of that moment.
class GdalErrors {
 public:
  GdalErrors() { CPLPushErrorHandlerEx(&GdalErrors::Handle, this); }
  ~GdalErrors() { CPLPopErrorHandler(); }
  GdalErrors(const GdalErrors&) = delete;
  GdalErrors& operator=(const GdalErrors&) = delete;

  bool failed() const { return failed_; }
  // errno's text when the failure came with one, else GDAL's message.
  std::string Reason() const {
    if (errorNumber_ != 0) return std::strerror(errorNumber_);
    return message_.empty() ? std::string(std::strerror(EIO)) : message_;
  }

 private:
  static void CPL_STDCALL Handle(CPLErr level, CPLErrorNum, const char* message) {
    auto* self = static_cast<GdalErrors*>(CPLGetErrorHandlerUserData());
    if (level < CE_Failure || self->failed_) return;
    self->failed_ = true;
    self->errorNumber_ = errno;
    self->message_ = message != nullptr ? message : "";
  }

  bool failed_ = false;
  int errorNumber_ = 0;
  std::string message_;
};

void RegisterDrivers() {
  static std::once_flag once;
  std::call_once(once, [] { GDALAllRegister(); });
}

}  // namespace

bool CrsWkt(const std::string& definition, std::string& wkt, std::string& error) {
  GdalErrors errors;
  OGRSpatialReference reference;
  if (reference.SetFromUserInput(definition.c_str()) != OGRERR_NONE) {
    error = errors.failed() ? errors.Reason() : "GDAL does not know it";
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
  CPLFree(text);
  return true;
}

KrigingGeoTiffWriter::KrigingGeoTiffWriter(std::string path) : path_(std::move(path)) {}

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
  RegisterDrivers();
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
  options = CSLSetNameValue(options, "BIGTIFF", "IF_SAFER");
  options = CSLSetNameValue(options, "INTERLEAVE", "BAND");
  dataset_ =
      driver->Create(path_.c_str(), static_cast<int>(grid.columns), static_cast<int>(grid.rows),
                     static_cast<int>(2 * properties_), GDT_Float64, options);
  CSLDestroy(options);
  if (dataset_ == nullptr) {
    error = errors.Reason();
    return false;
  }
  double transform[6] = {grid.xMin, grid.cellX, 0, grid.yMax(), 0, -grid.cellY};
  dataset_->SetGeoTransform(transform);
  if (!layout.crsWkt.empty()) {
    OGRSpatialReference reference;
    if (reference.importFromWkt(layout.crsWkt.c_str()) == OGRERR_NONE) {
      reference.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
      dataset_->SetSpatialRef(&reference);
    }
  }
  for (size_t p = 0; p < properties_; ++p) {
    for (int k = 0; k < 2; ++k) {
      GDALRasterBand* band = dataset_->GetRasterBand(static_cast<int>(2 * p) + k + 1);
      band->SetDescription((layout.names[p] + (k == 0 ? "" : "_var")).c_str());
      band->SetNoDataValue(std::numeric_limits<double>::quiet_NaN());
    }
  }
  if (errors.failed()) {
    error = errors.Reason();
    return false;
  }
  return true;
}

bool KrigingGeoTiffWriter::Write(const KrigingRows& rows, const std::string&, std::string& error) {
  GdalErrors errors;
  const int firstRow = static_cast<int>(rows.first / columns_);
  const int rowCount = static_cast<int>(rows.count / columns_);
  const int width = static_cast<int>(columns_);
  for (size_t p = 0; p < properties_; ++p) {
    for (int k = 0; k < 2; ++k) {
      GDALRasterBand* band = dataset_->GetRasterBand(static_cast<int>(2 * p) + k + 1);
      double* values = const_cast<double*>(k == 0 ? rows.prediction[p] : rows.variance[p]);
      if (band->RasterIO(GF_Write, 0, firstRow, width, rowCount, values, width, rowCount,
                         GDT_Float64, 0, 0, nullptr) != CE_None ||
          band->FlushCache(false) != CE_None) {
        error = errors.Reason();
        return false;
      }
    }
  }
  if (errors.failed()) {
    error = errors.Reason();
    return false;
  }
  return true;
}

bool KrigingGeoTiffWriter::Finish(std::string& error) {
  GdalErrors errors;
  GDALDataset* dataset = std::exchange(dataset_, nullptr);
  GDALClose(dataset);
  if (errors.failed()) {
    error = errors.Reason();
    return false;
  }
  return true;
}
