// The Dalk program: the application object and the entry point.
#include <cstdio>
#include <cstring>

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
  return AfxWinMain(argc, argv);
}
