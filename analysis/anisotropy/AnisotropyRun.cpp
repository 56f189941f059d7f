#include "analysis/anisotropy/AnisotropyRun.h"

#include <new>

#include "analysis/semivariogram/Semivariogram.h"
#include "analysis/result/ResultFile.h"
#include "analysis/result/ResultTable.h"

std::vector<MapCell> MapCellsOf(const SemivariogramMap& map, int32_t p) {
  std::vector<MapCell> cells;
  const MapLayout& layout = map.layout();
  const int32_t k = layout.cellsPerAxis();
  for (int32_t row = 0; row < k; ++row) {
    for (int32_t column = 0; column < k; ++column) {
      const int32_t cell = row * k + column;
      MapCell out;
      out.dx = layout.CentreX(column);
      out.dy = layout.CentreY(row);
      out.pairs = map.Pairs(cell, p);
      out.gamma = out.pairs > 0 ? map.Semivariance(cell, p) : 0.0;
      cells.push_back(out);
    }
  }
  return cells;
}

namespace {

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
                                          const std::vector<PropertyFit>* fits,
                                          RunAnisotropy& out, const RunControl& control) {
  out = RunAnisotropy();
  try {
    // Without given fits the omnidirectional run takes the first half of
    // the progress, the map the rest.
    RunControl half = control;
    RunControl rest = control;
    if (fits == nullptr && control.progress) {
      half.progress = [&control](const RunProgress& done) {
        RunProgress scaled = done;
        scaled.share = done.share / 2;
        control.progress(scaled);
      };
      rest.progress = [&control](const RunProgress& done) {
        RunProgress scaled = done;
        scaled.share = 0.5 + done.share / 2;
        control.progress(scaled);
      };
    }
    if (fits != nullptr) {
      out.fits = *fits;
    } else {
      const AnisotropyRunStatus status = OmnidirectionalFits(points, rule, request, out.fits, half);
      if (status != AnisotropyRunStatus::kOk) return status;
    }
    switch (ComputeSemivariogramMap(points, rule, out.map, rest)) {
      case MapStatus::kOk:
        break;
      case MapStatus::kTooLarge:
        return AnisotropyRunStatus::kMapTooLarge;
      case MapStatus::kOutOfMemory:
        return AnisotropyRunStatus::kOutOfMemory;
      case MapStatus::kCancelled:
        return AnisotropyRunStatus::kCancelled;
    }
    for (int32_t p = 0; p < out.map.properties(); ++p) {
      PropertyAnisotropy property;
      const size_t index = static_cast<size_t>(p);
      // As the result file writes it, where the fits read it from one.
      property.name = index < out.fits.size() ? out.fits[index].name : out.map.names()[index];
      if (index < out.fits.size() && index < points.variances.size()) {
        property.estimate = EstimateAnisotropy(MapCellsOf(out.map, p), rule.interval,
                                               points.variances[index], out.fits[index].fit);
      }
      out.estimates.push_back(property);
    }
  } catch (const std::bad_alloc&) {
    out = RunAnisotropy();
    return AnisotropyRunStatus::kOutOfMemory;
  }
  return AnisotropyRunStatus::kOk;
}
