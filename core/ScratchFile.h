// Test support: a file with given bytes in the test's temporary directory,
// removed again when the ScratchFile goes out of scope.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

class ScratchFile {
 public:
  explicit ScratchFile(const std::string& content, const std::string& suffix = ".txt") {
    static int counter = 0;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    m_path = testing::TempDir() + "dalk_" + test->test_suite_name() + "_" + test->name() + "_" +
             std::to_string(++counter) + suffix;
    std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    EXPECT_TRUE(out.good()) << m_path;
  }
  ~ScratchFile() { std::remove(m_path.c_str()); }

  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};
