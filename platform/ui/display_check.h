#pragma once
// Whether the windowing system has a display to connect to, asked before Qt tries (which
// would end the program with its own terse message).

// True when DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM names one.
bool DisplayConfigured();
