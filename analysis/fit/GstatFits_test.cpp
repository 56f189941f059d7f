// The fits against gstat's fit.variogram on the same lag classes: for each
// data set of bench/compare_fits.sh (meuse, jura, walker, coalash and three
// simulated fields; testdata/gstat_fits.tsv holds their classes as Dalk's
// result files write them and the WSSE gstat reached on them, fixture
// numbers made by that script) and each kind, one and two structures, the
// WSSE of Dalk's fit is at most gstat's. gstat started from the values a
// user would give and, where it gave a negative sill or range, refitted
// with that part fixed (compare_fits.R); it warns of singular models for
// many of the nested ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/fit/ModelString.h"
#include "analysis/fit/NestedFit.h"

namespace {

struct GstatFit {
  std::string kinds;
  long double wsse = 0;
  std::string said;
};

struct Series {
  std::string name;
  std::vector<VariogramClass> classes;
  std::vector<GstatFit> fits;
};

std::vector<Series> ReadFixture() {
  std::ifstream in(DALK_TESTDATA_DIR "/gstat_fits.tsv");
  EXPECT_TRUE(in.good());
  std::vector<Series> series;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string tag;
    std::getline(fields, tag, '\t');
    if (tag == "series") {
      series.emplace_back();
      std::getline(fields, series.back().name, '\t');
    } else if (tag == "class") {
      VariogramClass c;
      fields >> c.lag >> c.pairs >> c.semivariance;
      series.back().classes.push_back(c);
    } else if (tag == "gstat") {
      GstatFit fit;
      std::string wsse;
      std::getline(fields, fit.kinds, '\t');
      std::getline(fields, wsse, '\t');
      std::getline(fields, fit.said, '\t');
      fit.wsse = std::stold(wsse);
      series.back().fits.push_back(fit);
    }
  }
  return series;
}

TEST(GstatFitsTest, WsseIsAtMostGstats) {
  const std::vector<Series> series = ReadFixture();
  ASSERT_EQ(series.size(), 10u);
  std::printf("%-16s %-8s %16s %16s %12s  %s\n", "Series", "Kind", "Dalk", "gstat", "Ratio",
              "gstat says");
  int compared = 0;
  for (const Series& s : series) {
    ASSERT_GE(s.classes.size(), 10u) << s.name;
    ASSERT_EQ(s.fits.size(), 10u) << s.name;
    for (const GstatFit& g : s.fits) {
      FitRequest request;
      std::string error;
      ASSERT_TRUE(ParseFitKinds(g.kinds, request, error)) << g.kinds;
      const VariogramFit fit = FitRequested(s.classes, request);
      ASSERT_EQ(fit.status, FitStatus::kOk) << s.name << " " << g.kinds;
      std::printf("%-16s %-8s %16.9Lg %16.9Lg %12.10Lf  %s\n", s.name.c_str(), g.kinds.c_str(),
                  fit.wsse, g.wsse, fit.wsse / g.wsse, g.said.c_str());
      EXPECT_LE(fit.wsse, g.wsse * (1 + 1e-9L))
          << s.name << " " << g.kinds << ": " << ModelString(fit.nested);
      ++compared;
    }
  }
  EXPECT_EQ(compared, 100);
}

}  // namespace
