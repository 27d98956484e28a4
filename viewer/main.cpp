// ztarn-view: the scene viewer's entry. Opens the first file named on the command line.
#include "viewer/viewer_startup.h"

int main(int argc, char** argv) { return RunViewer(argc, argv); }
