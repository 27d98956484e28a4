/*
 * Keeps the two providers in function-local statics, made on first use, and lets each getter call
 * its provider when one is set or fall back to a 1024 x 768 screen of 32 bits.
 */
#include "platform/sys/screen_metrics.h"

#include <utility>

namespace {
std::function<ScreenSize()>& Provider()
{
    static std::function<ScreenSize()> provider;
    return provider;
}

std::function<std::vector<ScreenMode>()>& ModesProvider()
{
    static std::function<std::vector<ScreenMode>()> provider;
    return provider;
}
}  // namespace

ScreenSize GetScreenSize()
{
    const auto& provider = Provider();
    return provider ? provider() : ScreenSize{1024, 768, 32};
}

void SetScreenSizeProvider(std::function<ScreenSize()> provider) { Provider() = std::move(provider); }

std::vector<ScreenMode> GetScreenModes()
{
    if (const auto& provider = ModesProvider())
        return provider();
    // Without a modes provider the one mode comes from GetScreenSize, so a size provider alone
    // still shapes it; its refresh rate is 0, unknown.
    const ScreenSize primary = GetScreenSize();
    return {{primary.Width, primary.Height, primary.BitsPerPixel, 0}};
}

void SetScreenModesProvider(std::function<std::vector<ScreenMode>()> provider)
{
    ModesProvider() = std::move(provider);
}
