// Test support: the built dalk-batch run in a scratch folder that holds a
// copy of testdata/field.txt, its exit status and both output streams kept.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "analysis/testing/TestTables.h"

struct BatchExit {
  int status;
  std::string out;
  std::string err;
};

class BatchFieldTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::string(DALK_TESTDATA_DIR) + "/field.txt",
                               dir_.Path("field.txt"));
  }

  // Runs dalk-batch with `arguments` (shell words) in the scratch folder.
  BatchExit Run(const std::string& arguments) {
    const std::string command = "cd '" + dir_.path().string() + "' && '" DALK_BATCH_PATH "' " +
                                arguments + " >stdout.log 2>stderr.log";
    const int status = std::system(command.c_str());
    BatchExit exit{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                   ReadTextFile(dir_.Path("stdout.log")), ReadTextFile(dir_.Path("stderr.log"))};
    std::filesystem::remove(dir_.Path("stdout.log"));
    std::filesystem::remove(dir_.Path("stderr.log"));
    return exit;
  }

  ScratchDir dir_;
};
