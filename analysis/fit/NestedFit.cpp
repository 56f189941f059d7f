#include "analysis/fit/NestedFit.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numeric>
#include <optional>

#include "analysis/fit/FitClasses.h"
#include "analysis/fit/LogScaleMinimum.h"
#include "analysis/fit/NelderMead.h"
#include "analysis/fit/ShapeTable.h"
#include "analysis/fit/SillLeastSquares.h"

namespace {

constexpr size_t kMinimumClasses = 3;
// One searched parameter: the density of VariogramFit's range search.
constexpr int kPointsPerDecade = 100;
// Several: grid points per decade of a range (or exponent) and of a
// smoothness, by the number of searched parameters (2, 3, 4), so that a
// grid holds at most some 10^5 to 10^6 points of a few microseconds each.
// The model shapes change smoothly on a logarithmic scale, so a valley of
// the WSSE spans several grid steps, and the simplex starts inside it.
constexpr int kGridRangesPerDecade[] = {40, 20, 12};
constexpr int kGridKappasPerDecade[] = {20, 10, 6};
constexpr size_t kRefinedGridMinima = 8;
// A grid's Mat and Ste shapes are read from a table per smoothness with this
// many nodes a unit of ln x: they only choose where the simplex starts.
constexpr int kGridTableNodes = 64;
constexpr double kSimplexTolerance = 1e-13;
constexpr int kSimplexEvaluations = 4000;
// Best Fit takes a later kind only where its WSSE is smaller by this share
// of the earlier's and of the spread of the data about their mean (so that
// fits that both follow the data to rounding tie).
constexpr double kTieShare = 1e-9;
// A second structure's starting range beside the first's, shorter and
// longer, where a two-structure search starts from a one-structure fit.
constexpr double kSecondRangeFactors[] = {0.3, 3};

// A parameter the search varies: a structure's range (Pow: its exponent) or
// its smoothness, always on a logarithmic scale between lo and hi.
struct Axis {
  size_t structure = 0;
  bool kappa = false;
  double lo = 1, hi = 1;
};

struct SearchPoint {
  std::vector<double> theta;  // one value per axis, in natural units
  double wsse = HUGE_VAL;     // scaled
};

class StructureSearch {
 public:
  StructureSearch(const FitClasses& classes, const std::vector<StructureRequest>& structures,
                  const FixedParts& fixed)
      : classes_(classes),
        structures_(structures),
        fixed_(fixed),
        n_(classes.Count()),
        largestLag_(classes.LargestLag()) {
    const double rangeLo = std::max(kRangeBelowSmallestLag * classes.SmallestLag(), DBL_MIN);
    const double rangeHi = std::min(kRangeBeyondLargestLag * largestLag_, DBL_MAX);
    for (size_t s = 0; s < structures_.size(); ++s) {
      const TermKind kind = structures_[s].kind;
      if (!fixed_.range[s]) {
        const bool power = kind == TermKind::kPower;
        axes_.push_back({s, false, power ? kSmallestPowerExponent : rangeLo,
                         power ? kLargestPowerExponent : rangeHi});
      }
      if (TakesKappa(kind) && !(structures_[s].kappa > 0)) {
        axes_.push_back({s, true, kMinKappa, kMaxKappa});
      }
    }
    nuggetFixed_ = fixed_.nugget ? *fixed_.nugget / classes.gammaScale() : 0;
    for (size_t s = 0; s < structures_.size(); ++s) shapes_[s].resize(n_);
    ones_.assign(n_, 1.0);
    target_.resize(n_);
  }

  const std::vector<Axis>& axes() const { return axes_; }

  // The structures' terms at `theta`, partial sills not set.
  std::vector<ModelTerm> Terms(const std::vector<double>& theta) const {
    std::vector<ModelTerm> terms(structures_.size());
    for (size_t s = 0; s < structures_.size(); ++s) {
      terms[s].kind = structures_[s].kind;
      terms[s].range = fixed_.range[s] ? *fixed_.range[s] : 0;
      terms[s].kappa = structures_[s].kappa;
    }
    for (size_t a = 0; a < axes_.size(); ++a) {
      ModelTerm& term = terms[axes_[a].structure];
      (axes_[a].kappa ? term.kappa : term.range) = theta[a];
    }
    return terms;
  }

  // The shape of `term` at class k. Pow is taken at h / (largest lag), so
  // that its scaled partial sill is of the size of the data's.
  double Shape(const ModelTerm& term, size_t k) const {
    const double lag = classes_.lags()[k];
    return TermShape(term, term.kind == TermKind::kPower ? lag / largestLag_ : lag / term.range);
  }
  // What a partial sill in the data's units is in the scaled problem.
  double ScaledSill(const ModelTerm& term, double sill) const {
    const double scaled = sill / classes_.gammaScale();
    return term.kind == TermKind::kPower ? scaled * std::pow(largestLag_, term.range) : scaled;
  }

  // The best sills for the structures' shapes (n values each) and the
  // scaled partial sills of the fixed ones.
  SillSolution SolveShapes(const double* const* shapes, const double* fixedSill) {
    const std::vector<double>& gamma = classes_.gammas();
    const double* columns[kMaxSillColumns];
    int count = 0;
    if (!fixed_.nugget) columns[count++] = ones_.data();
    for (size_t s = 0; s < structures_.size(); ++s) {
      if (!fixed_.partialSill[s]) columns[count++] = shapes[s];
    }
    for (size_t k = 0; k < n_; ++k) {
      double y = gamma[k] - nuggetFixed_;
      for (size_t s = 0; s < structures_.size(); ++s) {
        if (fixed_.partialSill[s]) y -= fixedSill[s] * shapes[s][k];
      }
      target_[k] = y;
    }
    return SolveSills(columns, count, target_.data(), classes_.weights().data(), n_);
  }

  SillSolution SolveAt(const std::vector<double>& theta) {
    const std::vector<ModelTerm> terms = Terms(theta);
    const double* shapes[kMaxStructures] = {};
    double fixedSill[kMaxStructures] = {};
    for (size_t s = 0; s < terms.size(); ++s) {
      for (size_t k = 0; k < n_; ++k) shapes_[s][k] = Shape(terms[s], k);
      shapes[s] = shapes_[s].data();
      if (fixed_.partialSill[s]) fixedSill[s] = ScaledSill(terms[s], *fixed_.partialSill[s]);
    }
    return SolveShapes(shapes, fixedSill);
  }

  double WsseAt(const std::vector<double>& theta) { return SolveAt(theta).wsse; }

  // The fit at `point` in the data's units: fixed parts as given, the
  // others scaled back.
  VariogramFit FitAt(const SearchPoint& point, const std::vector<VariogramClass>& data) {
    const SillSolution sills = SolveAt(point.theta);
    std::vector<ModelTerm> terms = Terms(point.theta);
    VariogramFit fit;
    fit.status = FitStatus::kOk;
    fit.simple = false;
    int column = 0;
    const double nugget =
        fixed_.nugget ? *fixed_.nugget : sills.coefficient[column++] * classes_.gammaScale();
    for (size_t s = 0; s < terms.size(); ++s) {
      if (fixed_.partialSill[s]) {
        terms[s].partialSill = *fixed_.partialSill[s];
        continue;
      }
      const double scaled = sills.coefficient[column++] * classes_.gammaScale();
      terms[s].partialSill = terms[s].kind == TermKind::kPower
                                 ? scaled / std::pow(largestLag_, terms[s].range)
                                 : scaled;
    }
    // Two structures alike in everything asked: the shorter first.
    if (terms.size() == 2 && structures_[0] == structures_[1] && !fixed_.partialSill[0] &&
        !fixed_.partialSill[1] && !fixed_.range[0] && !fixed_.range[1] &&
        terms[1].range < terms[0].range) {
      std::swap(terms[0], terms[1]);
    }
    if (nugget > 0 || fixed_.nugget) fit.nested.terms.push_back({TermKind::kNugget, nugget});
    bool finite = std::isfinite(nugget);
    for (const ModelTerm& term : terms) {
      finite = finite && std::isfinite(term.partialSill) && std::isfinite(term.range);
      fit.nested.terms.push_back(term);
    }
    if (!finite) {
      fit.status = FitStatus::kOverflow;
      fit.nested = NestedModel();
      return fit;
    }
    fit.wsse = classes_.Unscaled(point.wsse, WeightedSquaredError(data, fit.nested));
    return fit;
  }

  // The smallest scaled WSSE over the axes: none, one (FindLogScaleMinimum)
  // or several (a grid, then a simplex from its best valleys and from
  // `seeds`).
  SearchPoint Run(const std::vector<std::vector<double>>& seeds) {
    SearchPoint best;
    if (axes_.empty()) {
      best.wsse = WsseAt({});
      return best;
    }
    if (axes_.size() == 1) {
      const Axis& axis = axes_[0];
      const LogScaleMinimum m = FindLogScaleMinimum([&](double x) { return WsseAt({x}); }, axis.lo,
                                                    axis.hi, kPointsPerDecade);
      return {{m.x}, m.value};
    }
    std::vector<SearchPoint> starts = GridMinima();
    for (const std::vector<double>& seed : seeds) starts.push_back({seed, WsseAt(seed)});
    for (const SearchPoint& start : starts) {
      const SearchPoint refined = Refine(start);
      if (refined.wsse < best.wsse) best = refined;
    }
    return best;
  }

 private:
  // The grid values of an axis at `perDecade` points per decade, ends included.
  static std::vector<double> GridValues(const Axis& axis, int perDecade) {
    const int count =
        std::max(2, 1 + static_cast<int>(std::ceil(std::log10(axis.hi / axis.lo) * perDecade)));
    std::vector<double> values(count);
    for (int i = 0; i < count; ++i) {
      values[i] = i == count - 1
                      ? axis.hi
                      : axis.lo * std::pow(axis.hi / axis.lo, static_cast<double>(i) / (count - 1));
    }
    return values;
  }

  // The best grid points that are no higher than their neighbours along
  // every axis (lower than the one before, so that a level valley counts
  // once), at most kRefinedGridMinima of them, best first.
  std::vector<SearchPoint> GridMinima() {
    const size_t d = axes_.size();
    const size_t density = std::min<size_t>(d, 4) - 2;
    std::vector<std::vector<double>> values(d);
    std::vector<size_t> stride(d);
    size_t total = 1;
    for (size_t a = 0; a < d; ++a) {
      values[a] = GridValues(
          axes_[a], axes_[a].kappa ? kGridKappasPerDecade[density] : kGridRangesPerDecade[density]);
      stride[a] = total;
      total *= values[a].size();
    }

    // Each structure's shapes over its own axes, worked out once.
    struct Table {
      std::vector<size_t> axes;        // the structure's axes
      std::vector<size_t> axisStride;  // within the table
      std::vector<double> shapes;      // n per entry
      std::vector<double> fixedSill;   // per entry
    };
    std::vector<Table> tables(structures_.size());
    for (size_t s = 0; s < structures_.size(); ++s) {
      Table& table = tables[s];
      size_t entries = 1;
      for (size_t a = 0; a < d; ++a) {
        if (axes_[a].structure != s) continue;
        table.axes.push_back(a);
        table.axisStride.push_back(entries);
        entries *= values[a].size();
      }
      table.shapes.resize(entries * n_);
      table.fixedSill.resize(entries);
      std::vector<double> theta(d);
      for (size_t a = 0; a < d; ++a) theta[a] = values[a][0];
      // The entries of one smoothness share a table of its shape over every
      // h / range of the grid.
      std::optional<ShapeTable> dear;
      double dearKappa = 0;
      const double lowX = classes_.SmallestLag() / MaxRange(s, values);
      const double highX = largestLag_ / MinRange(s, values);
      for (size_t e = 0; e < entries; ++e) {
        for (size_t i = 0; i < table.axes.size(); ++i) {
          const size_t a = table.axes[i];
          theta[a] = values[a][(e / table.axisStride[i]) % values[a].size()];
        }
        const ModelTerm term = Terms(theta)[s];
        if (IsDearShape(term.kind) && (!dear || term.kappa != dearKappa)) {
          dear.emplace(term, lowX, highX, kGridTableNodes);
          dearKappa = term.kappa;
        }
        for (size_t k = 0; k < n_; ++k) {
          table.shapes[e * n_ + k] =
              dear ? (*dear)(classes_.lags()[k] / term.range) : Shape(term, k);
        }
        if (fixed_.partialSill[s]) table.fixedSill[e] = ScaledSill(term, *fixed_.partialSill[s]);
      }
    }

    std::vector<double> wsse(total);
    for (size_t f = 0; f < total; ++f) {
      const double* shapes[kMaxStructures] = {};
      double fixedSill[kMaxStructures] = {};
      for (size_t s = 0; s < tables.size(); ++s) {
        size_t e = 0;
        for (size_t i = 0; i < tables[s].axes.size(); ++i) {
          const size_t a = tables[s].axes[i];
          e += (f / stride[a]) % values[a].size() * tables[s].axisStride[i];
        }
        shapes[s] = &tables[s].shapes[e * n_];
        fixedSill[s] = tables[s].fixedSill[e];
      }
      const double value = SolveShapes(shapes, fixedSill).wsse;
      wsse[f] = std::isnan(value) ? HUGE_VAL : value;
    }

    std::vector<size_t> minima;
    for (size_t f = 0; f < total; ++f) {
      if (!(wsse[f] < HUGE_VAL)) continue;
      bool minimum = true;
      for (size_t a = 0; a < d && minimum; ++a) {
        const size_t i = (f / stride[a]) % values[a].size();
        if (i > 0 && !(wsse[f] < wsse[f - stride[a]])) minimum = false;
        if (i + 1 < values[a].size() && !(wsse[f] <= wsse[f + stride[a]])) minimum = false;
      }
      if (minimum) minima.push_back(f);
    }
    std::stable_sort(minima.begin(), minima.end(),
                     [&](size_t a, size_t b) { return wsse[a] < wsse[b]; });
    if (minima.size() > kRefinedGridMinima) minima.resize(kRefinedGridMinima);
    // Each start with its WSSE from the shapes themselves: a grid's Mat and
    // Ste came from a table, whose error a fit there must not keep.
    std::vector<SearchPoint> points;
    for (size_t f : minima) {
      SearchPoint point{std::vector<double>(d), 0};
      for (size_t a = 0; a < d; ++a) point.theta[a] = values[a][(f / stride[a]) % values[a].size()];
      point.wsse = WsseAt(point.theta);
      points.push_back(point);
    }
    gridStep_ = std::log(10.0) / kGridRangesPerDecade[density];
    return points;
  }

  // The smallest and largest range structure s takes on the grid.
  double MinRange(size_t s, const std::vector<std::vector<double>>& values) const {
    for (size_t a = 0; a < axes_.size(); ++a) {
      if (axes_[a].structure == s && !axes_[a].kappa) return values[a].front();
    }
    return *fixed_.range[s];
  }
  double MaxRange(size_t s, const std::vector<std::vector<double>>& values) const {
    for (size_t a = 0; a < axes_.size(); ++a) {
      if (axes_[a].structure == s && !axes_[a].kappa) return values[a].back();
    }
    return *fixed_.range[s];
  }

  // A simplex on the logarithms of the parameters, held within their
  // brackets, from `start`, then once more from where it ended (a simplex
  // that has collapsed early opens again).
  SearchPoint Refine(const SearchPoint& start) {
    const size_t d = axes_.size();
    // The ends of a bracket are taken exactly, and nothing beyond them.
    auto natural = [&](const std::vector<double>& t) {
      std::vector<double> theta(d);
      for (size_t a = 0; a < d; ++a) {
        const Axis& axis = axes_[a];
        theta[a] = t[a] <= std::log(axis.lo)   ? axis.lo
                   : t[a] >= std::log(axis.hi) ? axis.hi
                                               : std::clamp(std::exp(t[a]), axis.lo, axis.hi);
      }
      return theta;
    };
    std::vector<double> t(d);
    for (size_t a = 0; a < d; ++a) t[a] = std::log(start.theta[a]);
    const std::vector<double> step(d, 2 * gridStep_);
    SearchPoint best = start;
    for (int round = 0; round < 2; ++round) {
      const SimplexMinimum m =
          FindSimplexMinimum([&](const std::vector<double>& x) { return WsseAt(natural(x)); }, t,
                             step, kSimplexTolerance, kSimplexEvaluations);
      if (!(m.value < best.wsse)) break;
      best = {natural(m.x), m.value};
      t = m.x;
    }
    return best;
  }

  const FitClasses& classes_;
  const std::vector<StructureRequest>& structures_;
  const FixedParts& fixed_;
  size_t n_;
  double largestLag_;
  std::vector<Axis> axes_;
  double nuggetFixed_ = 0;
  std::vector<double> shapes_[kMaxStructures];
  std::vector<double> ones_, target_;
  double gridStep_ = std::log(10.0) / kGridRangesPerDecade[0];
};

VariogramFit Failed(FitStatus status) {
  VariogramFit fit;
  fit.status = status;
  fit.simple = false;
  return fit;
}

// The structure terms of a fit (its nugget left out).
std::vector<ModelTerm> StructureTerms(const NestedModel& model) {
  std::vector<ModelTerm> terms;
  for (const ModelTerm& term : model.terms) {
    if (term.kind != TermKind::kNugget) terms.push_back(term);
  }
  return terms;
}

// The values of the search's axes for `terms` (the structures in order).
std::vector<double> ThetaOf(const std::vector<Axis>& axes, const std::vector<ModelTerm>& terms) {
  std::vector<double> theta;
  for (const Axis& axis : axes) {
    const ModelTerm& term = terms[axis.structure];
    theta.push_back(std::clamp(axis.kappa ? term.kappa : term.range, axis.lo, axis.hi));
  }
  return theta;
}

// The one-structure fits that a fit of two structures holds, each as a
// fit of both with the other structure's partial sill 0: the nugget and
// structure i of `single` and, in place s of the other, `other`.
VariogramFit Embedding(const VariogramFit& single, size_t i, const ModelTerm& other,
                       const std::vector<VariogramClass>& classes) {
  VariogramFit fit = single;
  fit.simple = false;
  fit.nested = NestedModel();
  for (const ModelTerm& term : single.nested.terms) {
    if (term.kind == TermKind::kNugget) fit.nested.terms.push_back(term);
  }
  std::vector<ModelTerm> structures(2);
  structures[i] = StructureTerms(single.nested).front();
  structures[1 - i] = other;
  structures[1 - i].partialSill = 0;
  for (const ModelTerm& term : structures) fit.nested.terms.push_back(term);
  // Adding a term of partial sill 0 adds exactly 0 at every lag, so this is
  // the single fit's WSSE.
  const double wsse = WeightedSquaredError(classes, fit.nested);
  if (std::isfinite(wsse) && wsse >= DBL_MIN) fit.wsse = wsse;
  return fit;
}

VariogramModelKind SimpleKind(TermKind kind) {
  switch (kind) {
    case TermKind::kExponential:
      return VariogramModelKind::kExponential;
    case TermKind::kGaussian:
      return VariogramModelKind::kGaussian;
    default:
      return VariogramModelKind::kSpherical;
  }
}

bool IsSimple(TermKind kind) {
  return kind == TermKind::kSpherical || kind == TermKind::kExponential ||
         kind == TermKind::kGaussian;
}

// The weighted squared spread of the usable classes' semivariances about
// their weighted mean, in the data's units.
Wsse Spread(const std::vector<VariogramClass>& classes) {
  const FitClasses scaled(classes);
  double sw = 0, swg = 0;
  for (size_t k = 0; k < scaled.Count(); ++k) {
    sw += scaled.weights()[k];
    swg += scaled.weights()[k] * scaled.gammas()[k];
  }
  if (!(sw > 0)) return 0;
  const double mean = swg / sw;
  double spread = 0;
  for (size_t k = 0; k < scaled.Count(); ++k) {
    const double r = scaled.gammas()[k] - mean;
    spread += scaled.weights()[k] * r * r;
  }
  return static_cast<Wsse>(spread) * scaled.weightScale() * scaled.gammaScale() *
         scaled.gammaScale();
}

VariogramFit FitBest(const std::vector<VariogramClass>& classes, const FixedParts& fixed) {
  VariogramFit best;
  bool found = false, failed = false;
  const Wsse tie = kTieShare * Spread(classes);
  for (TermKind kind : kBestKinds) {
    // Pow has no sill, and its range is an exponent of at most 2.
    if (kind == TermKind::kPower &&
        (fixed.partialSill[0] || (fixed.range[0] && *fixed.range[0] > kLargestPowerExponent))) {
      continue;
    }
    FitRequest one;
    one.structures = {{kind, 0}};
    one.fixed = fixed;
    const VariogramFit fit = FitRequested(classes, one);
    if (fit.status != FitStatus::kOk) {
      // Too few classes or all zero hold for every kind alike.
      if (!found && !failed) best = fit;
      failed = true;
      continue;
    }
    if (!found || fit.wsse < best.wsse * (1 - kTieShare) - tie) best = fit;
    found = true;
  }
  return best;
}

}  // namespace

VariogramFit FitStructures(const std::vector<VariogramClass>& classes,
                           const std::vector<StructureRequest>& structures,
                           const FixedParts& fixed) {
  const FitClasses scaled(classes);
  if (scaled.Count() < kMinimumClasses) return Failed(FitStatus::kTooFewClasses);
  if (scaled.AllZero()) return Failed(FitStatus::kAllZero);
  StructureSearch search(scaled, structures, fixed);

  // Two structures: the one-structure fits they hold, which also start the
  // search with the other structure shorter and longer.
  std::vector<VariogramFit> singles;
  std::vector<size_t> singleIndex;
  std::vector<std::vector<double>> seeds;
  if (structures.size() == 2) {
    for (size_t i = 0; i < 2; ++i) {
      const size_t j = 1 - i;
      if (fixed.partialSill[j] && *fixed.partialSill[j] > 0) continue;
      FitRequest one;
      one.structures = {structures[i]};
      one.fixed.nugget = fixed.nugget;
      one.fixed.partialSill[0] = fixed.partialSill[i];
      one.fixed.range[0] = fixed.range[i];
      const VariogramFit single = FitRequested(classes, one);
      if (single.status != FitStatus::kOk) continue;
      singles.push_back(single);
      singleIndex.push_back(i);
      const ModelTerm first = StructureTerms(single.nested).front();
      for (double factor : kSecondRangeFactors) {
        std::vector<ModelTerm> terms(2);
        terms[i] = first;
        terms[j].kind = structures[j].kind;
        terms[j].range = structures[j].kind == TermKind::kPower ? 1 : factor * first.range;
        terms[j].kappa = structures[j].kappa > 0 ? structures[j].kappa : 1;
        seeds.push_back(ThetaOf(search.axes(), terms));
      }
    }
  }

  const SearchPoint best = search.Run(seeds);
  VariogramFit fit = search.FitAt(best, classes);
  if (fit.status != FitStatus::kOk) return fit;
  for (size_t k = 0; k < singles.size(); ++k) {
    const size_t i = singleIndex[k];
    const ModelTerm other = StructureTerms(fit.nested)[1 - i];
    if (singles[k].wsse < fit.wsse) fit = Embedding(singles[k], i, other, classes);
  }
  return fit;
}

VariogramFit FitRequested(const std::vector<VariogramClass>& classes, const FitRequest& request) {
  if (request.best) return FitBest(classes, request.fixed);
  if (request.structures.size() == 1 && IsSimple(request.structures[0].kind) &&
      !request.fixed.Any()) {
    return FitVariogram(classes, SimpleKind(request.structures[0].kind));
  }
  return FitStructures(classes, request.structures, request.fixed);
}
