#include "analysis/anisotropy/AnisotropyRun.h"

#include <new>

#include "analysis/semivariogram/Semivariogram.h"
#include "analysis/result/ResultFile.h"
#include "analysis/result/ResultTable.h"

namespace {

// The shares of the progress that the omnidirectional run and the map take
// when the fits are made here.
constexpr double kFitsShare = 0.3;
constexpr double kMapShare = 0.3;

// The omnidirectional fits as a run would give them: its result read back.
AnisotropyRunStatus OmnidirectionalFits(const RunPoints& points, const LagRule& rule,
                                        const FitRequest& request, std::vector<PropertyFit>& fits,
                                        const RunControl& control) {
  Semivariogram result;
  const SemivariogramStatus status = ComputeCheckedSemivariogram(points, rule, result, control);
  if (status == SemivariogramStatus::kCancelled) return AnisotropyRunStatus::kCancelled;
  if (status != SemivariogramStatus::kOk) return AnisotropyRunStatus::kOutOfMemory;
  ResultTable table;
  if (!table.Parse(ResultFileText(result))) return AnisotropyRunStatus::kOutOfMemory;
  fits = FitResultTable(table, request);
  return AnisotropyRunStatus::kOk;
}

}  // namespace

AnisotropyRunStatus EstimateRunAnisotropy(const RunPoints& points, const LagRule& rule,
                                          const FitRequest& request,
                                          const std::vector<PropertyFit>* fits, RunAnisotropy& out,
                                          const RunControl& control) {
  out = RunAnisotropy();
  try {
    // The progress in parts: without given fits the omnidirectional run its
    // first 0.3, the map up to 0.6, the estimates the rest (one step per
    // property); with fits the map up to 0.5.
    const double mapStart = fits == nullptr ? kFitsShare : 0;
    const double mapEnd = fits == nullptr ? kFitsShare + kMapShare : 0.5;
    RunProgress last;
    auto part = [&control, &last](double from, double to) {
      RunControl scaled = control;
      if (control.progress) {
        scaled.progress = [&control, &last, from, to](const RunProgress& done) {
          last = done;
          last.share = from + done.share * (to - from);
          control.progress(last);
        };
      }
      return scaled;
    };
    if (fits != nullptr) {
      out.fits = *fits;
    } else {
      const AnisotropyRunStatus status =
          OmnidirectionalFits(points, rule, request, out.fits, part(0, mapStart));
      if (status != AnisotropyRunStatus::kOk) return status;
    }
    switch (ComputeSemivariogramMap(points, rule, out.map, part(mapStart, mapEnd))) {
      case MapStatus::kOk:
        break;
      case MapStatus::kTooLarge:
        return AnisotropyRunStatus::kMapTooLarge;
      case MapStatus::kOutOfMemory:
        return AnisotropyRunStatus::kOutOfMemory;
      case MapStatus::kCancelled:
        return AnisotropyRunStatus::kCancelled;
    }
    const std::vector<PropertyPoints> properties = PropertyPointsOf(points);
    const int32_t count = out.map.properties();
    for (int32_t p = 0; p < count; ++p) {
      PropertyAnisotropy property;
      const size_t index = static_cast<size_t>(p);
      // As the result file writes it, where the fits read it from one.
      property.name = index < out.fits.size() ? out.fits[index].name : out.map.names()[index];
      if (index < out.fits.size() && index < properties.size()) {
        property.estimate =
            EstimateAnisotropy(properties[index], out.fits[index].fit, control.cancel);
        if (control.Cancelled()) {
          out = RunAnisotropy();
          return AnisotropyRunStatus::kCancelled;
        }
      }
      out.estimates.push_back(property);
      if (control.progress) {
        last.share = mapEnd + (1 - mapEnd) * (p + 1) / count;
        control.progress(last);
      }
    }
  } catch (const std::bad_alloc&) {
    out = RunAnisotropy();
    return AnisotropyRunStatus::kOutOfMemory;
  }
  return AnisotropyRunStatus::kOk;
}
