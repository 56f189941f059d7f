// dalk-batch: computes semivariograms from the command line.
#include <cstdio>

#include "tools/BatchRun.h"

int main(int argc, char** argv) { return RunBatch(argc, argv, stdout, stderr); }
