/*
 * Runs real definitions through GDAL and checks the name, the WKT form and the error text that
 * come back, so the expected names depend on GDAL's coordinate database.
 */
#include "core/CoordinateSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/testing/ScratchDir.h"

namespace {

TEST(CoordinateSystemTest, DefinitionsGiveTheSystemWithItsName) {
  ScratchDir dir;
  const std::string prj = dir.Path("rd.prj");
  {
    CoordinateSystem rd;
    std::string error;
    ASSERT_TRUE(CoordinateSystemFromDefinition("EPSG:28992", rd, error)) << error;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // last case reads it.
    std::ofstream(prj) << rd.wkt;
  }
  struct Case {
    std::string definition;
    const char* name;
  };
  const Case cases[] = {
      {"EPSG:28992", "Amersfoort / RD New (EPSG:28992)"},
      {"epsg:4326", "WGS 84 (EPSG:4326)"},
      {"+proj=utm +zone=32 +datum=WGS84 +units=m +no_defs", "WGS 84 / UTM zone 32N (EPSG:32632)"},
      {prj, "Amersfoort / RD New (EPSG:28992)"},  // a file that holds its WKT
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.definition);
    CoordinateSystem system;
    std::string error;
    ASSERT_TRUE(CoordinateSystemFromDefinition(c.definition, system, error)) << error;
    EXPECT_EQ(system.name, c.name);
    // rfind at position 0 tests for a prefix. Both keywords belong to WKT2; WKT1 would begin with
    // PROJCS or GEOGCS.
    EXPECT_EQ(system.wkt.rfind("PROJCRS[", 0) == 0 || system.wkt.rfind("GEOGCRS[", 0) == 0, true)
        << system.wkt;
    EXPECT_FALSE(system.empty());
  }
}

TEST(CoordinateSystemTest, WhatNamesNoSystemIsRefusedWithGdalsReason) {
  // The last definition is a web address, which the ban on network access keeps GDAL from
  // fetching.
  for (const char* definition : {"EPSG:99999999", "not a system", "", "http://example.org/crs"}) {
    SCOPED_TRACE(definition);
    CoordinateSystem system;
    std::string error;
    EXPECT_FALSE(CoordinateSystemFromDefinition(definition, system, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(system.empty());
  }
}

}  // namespace
