// Test support: a file with given bytes in a scratch folder of its own,
// removed again when the ScratchFile goes out of scope.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/testing/ScratchDir.h"

class ScratchFile {
 public:
  explicit ScratchFile(const std::string& content, const std::string& suffix = ".txt")
      : path_(dir_.Path("points" + suffix)) {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    EXPECT_TRUE(out.good()) << path_;
  }

  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  ScratchDir dir_;
  std::string path_;
};
