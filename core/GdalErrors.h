// GdalErrors: GDAL's messages on this thread while the object lives, kept
// for the reason of a refusal instead of printed: GDAL writes "ERROR 1: ..."
// to standard error by default, beside the messages of the window and of
// dalk-batch. Constructing one also registers GDAL's drivers, once per
// process.
#pragma once

#include <cpl_error.h>

#include <string>

class GdalErrors {
 public:
  GdalErrors();
  ~GdalErrors();

  GdalErrors(const GdalErrors&) = delete;
  GdalErrors& operator=(const GdalErrors&) = delete;

  // True once GDAL reported a failure.
  bool failed() const { return !failure_.empty(); }
  // The first failure's message without a final period; empty when none.
  const std::string& failure() const { return failure_; }
  // The system's error number at the first failure (a full disk while GDAL
  // writes), 0 when there was none.
  int errorNumber() const { return errorNumber_; }

 private:
  static void CPL_STDCALL Handle(CPLErr level, CPLErrorNum number, const char* message);

  std::string failure_;
  int errorNumber_ = 0;
};
