/*
 * Turns each property's share of a semivariogram map into a list of cells and hands it, with the
 * lag interval, the sample variance and the omnidirectional fit, to the estimator.
 */
#include "analysis/anisotropy/AnisotropyOfMap.h"

std::vector<MapCell> MapCellsOf(const SemivariogramMap& map, int32_t p) {
  std::vector<MapCell> cells;
  const MapLayout& layout = map.layout();
  const int32_t k = layout.cellsPerAxis();
  for (int32_t row = 0; row < k; ++row) {
    for (int32_t column = 0; column < k; ++column) {
      // Cells are numbered row by row: with 5 cells per axis, row 2 and column 3 give cell 13.
      const int32_t cell = row * k + column;
      MapCell out;
      out.dx = layout.CentreX(column);
      out.dy = layout.CentreY(row);
      out.pairs = map.Pairs(cell, p);
      // A cell without pairs stays in the list with 0.0; its pair count of 0 tells it from a
      // measured zero.
      out.gamma = out.pairs > 0 ? map.Semivariance(cell, p) : 0.0;
      cells.push_back(out);
    }
  }
  return cells;
}

std::vector<PropertyAnisotropy> EstimateAnisotropyOfMap(const SemivariogramMap& map,
                                                        const LagRule& rule,
                                                        const std::vector<double>& variances,
                                                        const std::vector<PropertyFit>& fits) {
  std::vector<PropertyAnisotropy> estimates;
  for (int32_t p = 0; p < map.properties(); ++p) {
    PropertyAnisotropy property;
    const size_t index = static_cast<size_t>(p);
    // As the result file writes it, where the fits read it from one.
    property.name = index < fits.size() ? fits[index].name : map.names()[index];
    // A property lacking either input still gets an entry, with a default estimate, so that entry
    // p belongs to property p.
    if (index < fits.size() && index < variances.size()) {
      property.estimate =
          EstimateAnisotropy(MapCellsOf(map, p), rule.interval, variances[index], fits[index].fit);
    }
    estimates.push_back(property);
  }
  return estimates;
}
