// dalk-batch --map, end to end: the map beside the result, its "Output:"
// line after the result's, and its refusal before anything is written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "analysis/input/RunPoints.h"
#include "analysis/testing/ReferenceSemivariogramMap.h"
#include "analysis/testing/TestTables.h"
#include "tools/BatchTestRun.h"

namespace {

class BatchMapTest : public BatchFieldTest {
 protected:
  // The map the plain loop writes for field.txt, planar, properties 2 to 4.
  std::string Expected(double interval, double maxDistance) {
    auto table =
        LoadPlanarTable(dir_, "expected.txt", ReadTextFile(dir_.Path("field.txt")), {2, 3, 4});
    std::filesystem::remove(dir_.Path("expected.txt"));
    return Capture([&](std::FILE* out) {
      WriteReferenceSemivariogramMap(ReadRunPoints(*table), interval, maxDistance, out);
    });
  }
};

TEST_F(BatchMapTest, WritesTheMapBesideTheResult) {
  BatchExit exit = Run("--planar --interval 10 --max 30 --map field.txt");
  EXPECT_EQ(0, exit.status) << exit.err;
  EXPECT_EQ("Output:field.svg\nOutput:field-map.tsv\n", exit.out);
  EXPECT_EQ("", exit.err);
  const std::string expected = Expected(10, 30);
  EXPECT_EQ(0u, expected.find("DX\tDY\tN_Zn\tZn\tN_Pb\tPb\tN_pH\tpH\n-30\t30\t")) << expected;
  EXPECT_EQ(expected, ReadTextFile(dir_.Path("field-map.tsv")));

  // With --output o.svg the map is o-map.tsv; the fits follow both lines.
  exit = Run("--planar --interval 10 --max 30 --output o.svg --map --fit sph field.txt");
  EXPECT_EQ(0, exit.status) << exit.err;
  EXPECT_EQ(0u, exit.out.find("Output:o.svg\nOutput:o-map.tsv\nProperty\tModel\t")) << exit.out;
  EXPECT_EQ(expected, ReadTextFile(dir_.Path("o-map.tsv")));

  // A stream takes the result alone: the map needs a file beside it.
  for (const char* output : {"-", "/dev/stdout"}) {
    exit = Run(std::string("--planar --interval 10 --max 30 --output ") + output +
               " --map field.txt");
    EXPECT_EQ(2, exit.status) << output;
    EXPECT_EQ("", exit.out);
    EXPECT_EQ(
        "dalk-batch: --map writes the map beside the result file, so --output must name a "
        "file, not a stream\n",
        exit.err);
  }
}

// A map that cannot be made is refused before the run writes anything.
TEST_F(BatchMapTest, RefusalsComeBeforeTheRun) {
  // 2 x 60 / (1/64) + 1 cells per axis.
  BatchExit exit = Run("--planar --interval 0.015625 --max 60 --map field.txt");
  EXPECT_EQ(1, exit.status);
  EXPECT_EQ("", exit.out);
  EXPECT_EQ(
      "The semivariogram map would have 7681 x 7681 cells, more than the 4096 x 4096 a map may "
      "have. Enlarge the interval: the map has one cell per interval across twice the maximum "
      "distance.\n",
      exit.err);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("field.svg")));
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("field-map.tsv")));

  std::filesystem::copy_file(dir_.Path("field.txt"), dir_.Path("pts-map.tsv"));
  exit = Run("--planar --output pts.svg --map pts-map.tsv");
  EXPECT_EQ(2, exit.status);
  EXPECT_EQ("dalk-batch: the map file would overwrite the point file pts-map.tsv\n", exit.err);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("pts.svg")));

  exit = Run("--planar --output gone/o.svg --map field.txt");
  EXPECT_EQ(1, exit.status);
  EXPECT_EQ("Can Not Generate Output File\nThe folder gone does not exist.\n", exit.err);
}

}  // namespace
