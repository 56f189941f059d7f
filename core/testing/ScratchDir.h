// Test support: a fresh folder for one test in GoogleTest's temporary
// directory, removed with everything in it when the ScratchDir goes. Every
// test that needs files of its own makes them in one of these.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The names of the entries in `folder`, sorted, each followed by a blank.
inline std::string FolderListing(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::string text;
  for (const std::string& name : names) text += name + " ";
  return text;
}

class ScratchDir {
 public:
  // Named after the running test, the process and a counter, so that
  // several folders of one test and parallel test programs never meet.
  ScratchDir() {
    static int counter = 0;
    std::string name = "dalk";
    if (const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info()) {
      name += '_';
      name += test->test_suite_name();
      name += '_';
      name += test->name();
    }
    name += '_';
    name += std::to_string(getpid());
    name += '_';
    name += std::to_string(++counter);
    for (char& ch : name) {
      if (ch == '/') ch = '_';  // parameterised test names
    }
    path_ = std::filesystem::path(testing::TempDir()) / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // The full path of `name` in the folder.
  std::string Path(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

  // The names of the entries in the folder, sorted, each followed by a blank.
  std::string Listing() const { return FolderListing(path_); }

 private:
  std::filesystem::path path_;
};
