#pragma once
// The display modes EnumDisplayModes lists and GetDisplayMode tells: the modes the screens
// show now, as the window system reports them (platform/sys screen metrics).

#include <vector>

#include "platform/rm/interface/ddraw.h"
#include "platform/sys/screen_metrics.h"

namespace rm {

// Every screen's current mode once, smallest first; modes without a size are left out.
std::vector<ScreenMode> CurrentDisplayModes();
// The primary screen's current mode; nothing when the window system tells none.
bool PrimaryDisplayMode(ScreenMode& mode);
DDSURFACEDESC ModeDescription(const ScreenMode& mode);
// Whether a mode fits the fields flagged in the filter (width, height, bit count).
bool ModeMatches(const DDSURFACEDESC& filter, const DDSURFACEDESC& mode);

}  // namespace rm
