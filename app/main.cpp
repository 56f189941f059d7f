// The Dalk program: the application object and the entry point.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "analysis/input/RunThreads.h"
#include "app/DalkApp.h"
#include "platform/base/Version.h"

CDalkApp theApp;

int main(int argc, char** argv) {
  // Answered before the toolkit starts, so it needs no display.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("%s\n", kVersionLine);
      return 0;
    }
  }
  // The threads of every run, before any window opens.
  std::optional<int> threads;
  std::string problem;
  if (!ThreadsFromEnvironment(threads, problem)) {
    std::fprintf(stderr, "dalk: %s\n", problem.c_str());
    return 2;
  }
  ChooseRunThreads(threads.value_or(0));
  return AfxWinMain(argc, argv);
}
