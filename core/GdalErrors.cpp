#include "core/GdalErrors.h"

#include <gdal.h>

#include <cerrno>
#include <mutex>

GdalErrors::GdalErrors() {
  static std::once_flag registered;
  std::call_once(registered, [] { GDALAllRegister(); });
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
