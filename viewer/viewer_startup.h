#pragma once
// The viewer's start-up: application, forms, the file named on the command line, message loop.

// Runs the viewer on the running Qt application, or on one of its own when none runs yet, and
// opens argv[1] once the window is up. A write beyond the file-size limit (the viewer's own save,
// the file dialog's settings, a message on standard error sent to a file) fails from the start
// instead of ending the process. Returns 1 when there is no display to show it on, else 0.
int RunViewer(int& argc, char** argv);
