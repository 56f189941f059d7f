// The Dalk program: the application object and the entry point.
#include "app/DalkApp.h"

CDalkApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
