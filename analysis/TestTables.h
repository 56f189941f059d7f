// Test support for the analysis: a scratch folder per test, point tables
// written into it and loaded, and results captured as text.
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

#include "core/DataFile.h"

// A fresh folder for the running test, deleted with everything in it.
class ScratchDir {
 public:
  ScratchDir() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("dalk_analysis_") + test->test_suite_name() + "_" + test->name();
    for (char& ch : name) {
      if (ch == '/') ch = '_';
    }
    m_path = std::filesystem::path(testing::TempDir()) / name;
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::string Path(const std::string& name) const { return (m_path / name).string(); }
  const std::filesystem::path& path() const { return m_path; }
  // Names of the files in the folder, sorted.
  std::string Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) text += name + " ";
    return text;
  }

 private:
  std::filesystem::path m_path;
};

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
// coordinates in columns xCol and yCol and the given columns chosen (flag 1,
// every other column 0).
inline std::unique_ptr<CDataFile> LoadPlanarTable(const ScratchDir& dir, const std::string& name,
                                                  const std::string& content,
                                                  std::initializer_list<int> chosen, int xCol = 0,
                                                  int yCol = 1) {
  const std::string path = dir.Path(name);
  WriteTextFile(path, content);
  auto table = std::make_unique<CDataFile>();
  EXPECT_GE(table->Load(path.c_str()), 0) << content;
  table->SetCoordType(0);
  table->SetCoordCols(static_cast<int16_t>(xCol), static_cast<int16_t>(yCol));
  for (int col = 0; col < table->GetCols(); ++col) table->SetSelect(col, 0);
  for (int col : chosen) table->SetSelect(col, 1);
  return table;
}
