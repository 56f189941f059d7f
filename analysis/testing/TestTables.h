// Test support for the analysis: point tables written into a scratch folder
// and loaded, the worked example, and results captured as text.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/testing/WorkedExample.h"
#include "core/DataFile.h"
#include "core/testing/ScratchDir.h"

inline void WriteTextFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  ASSERT_TRUE(out.good()) << path;
}

inline std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What `write` puts into a stream, as text.
inline std::string Capture(const std::function<void(std::FILE*)>& write) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return "<no tmpfile>";
  write(file);
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  std::fclose(file);
  return text;
}

// The text of a point file of n points "X Y V" with random planar
// coordinates over 5000 m x 4000 m and a property from 0 to 10.
inline std::string RandomPlanarPoints(int n) {
  std::mt19937_64 random(static_cast<uint64_t>(n));
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::string text = "X Y V\n";
  char line[100];
  for (int i = 0; i < n; ++i) {
    std::snprintf(line, sizeof line, "%.4f %.4f %.5f\n", 5000 * uniform(random),
                  4000 * uniform(random), 10 * uniform(random));
    text += line;
  }
  return text;
}

// Loads `content` (written to `name` in `dir`) as a planar table with the
// coordinates in columns xCol and yCol and the given columns chosen (kChosen,
// every other column kNotChosen).
inline std::unique_ptr<CDataFile> LoadPlanarTable(const ScratchDir& dir, const std::string& name,
                                                  const std::string& content,
                                                  std::initializer_list<int> chosen, int xCol = 0,
                                                  int yCol = 1) {
  const std::string path = dir.Path(name);
  WriteTextFile(path, content);
  auto table = std::make_unique<CDataFile>();
  EXPECT_GE(table->Load(path.c_str()), 0) << content;
  table->SetCoordType(CDataFile::kPlanar);
  table->SetCoordCols(static_cast<int16_t>(xCol), static_cast<int16_t>(yCol));
  for (int col = 0; col < table->GetCols(); ++col) table->SetSelect(col, CDataFile::kNotChosen);
  for (int col : chosen) table->SetSelect(col, CDataFile::kChosen);
  return table;
}
