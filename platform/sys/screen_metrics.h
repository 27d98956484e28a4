#pragma once
// Size (in physical pixels) and colour depth of the primary screen. The windowing layer installs
// a provider at start-up; before that (and where the window system tells no depth) a 1024 x 768
// screen of 32 bits per pixel is reported.

#include <functional>

struct ScreenSize {
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 32;  // colour depth of the display: 8, 16, 24 or 32
};

ScreenSize GetScreenSize();

// Replaces the provider (an empty function stands for the default) and returns the one it
// replaced, so that a caller can put it back.
std::function<ScreenSize()> SetScreenSizeProvider(std::function<ScreenSize()> provider);
