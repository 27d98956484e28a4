#pragma once
// Size and colour depth of the primary screen, and the current modes of all screens. The
// windowing layer installs providers at start-up; before that (and where the window system
// tells no depth) a 1024 x 768 screen of 32 bits per pixel is reported.

#include <functional>
#include <vector>

struct ScreenSize {
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 32;  // colour depth of the display: 8, 16, 24 or 32
};

ScreenSize GetScreenSize();

// Replaces the provider; an empty function restores the default.
void SetScreenSizeProvider(std::function<ScreenSize()> provider);

// The mode a screen shows now, in device pixels.
struct ScreenMode {
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 32;
    int RefreshRate = 0;  // Hz; 0 unknown
};

// The current mode of every screen, the primary screen's first. Without a provider: the
// primary screen's size and depth (GetScreenSize) as the only mode.
std::vector<ScreenMode> GetScreenModes();

// Replaces the provider; an empty function restores the default.
void SetScreenModesProvider(std::function<std::vector<ScreenMode>()> provider);
