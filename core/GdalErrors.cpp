#include "core/GdalErrors.h"

#include <gdal.h>
#include <gdal_frmts.h>
#include <ogrsf_frmts.h>

#include <cerrno>
#include <mutex>

namespace {

// The drivers of the files Dalk reads (GIS point layers, CSV of geometries)
// and writes (GeoTIFF): all of GDAL's would take some ten megabytes more of
// every run's memory, text runs included.
void RegisterDalkDrivers() {
  RegisterOGRGeoPackage();
  RegisterOGRShape();
  RegisterOGRGeoJSON();
  RegisterOGRFlatGeobuf();
  RegisterOGRGML();
  RegisterOGRLIBKML();
  RegisterOGRKML();
  RegisterOGRCSV();
  GDALRegister_GTiff();
}

}  // namespace

GdalErrors::GdalErrors() {
  static std::once_flag registered;
  std::call_once(registered, RegisterDalkDrivers);
  CPLPushErrorHandlerEx(&GdalErrors::Handle, this);
}

GdalErrors::~GdalErrors() { CPLPopErrorHandler(); }

void CPL_STDCALL GdalErrors::Handle(CPLErr level, CPLErrorNum, const char* message) {
  auto* self = static_cast<GdalErrors*>(CPLGetErrorHandlerUserData());
  if (self == nullptr || level < CE_Failure || !self->failure_.empty()) return;
  self->errorNumber_ = errno;
  std::string text = message != nullptr ? message : "";
  while (!text.empty() && (text.back() == '.' || text.back() == '\n' || text.back() == ' ')) {
    text.pop_back();
  }
  self->failure_ = text.empty() ? "GDAL gave no reason" : text;
}
