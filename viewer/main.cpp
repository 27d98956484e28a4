// ztarn-view: the scene viewer's entry. Opens the first file named on the command line; the
// command line's own paths (pictures without a window, --help, --version) run first.
#include "viewer/command_line.h"
#include "viewer/viewer_startup.h"

#include <optional>

int main(int argc, char** argv)
{
    if (const std::optional<int> status = RunViewerCommandLine(argc, argv)) return *status;
    return RunViewer(argc, argv);
}
