#include "platform/ui/font_config_warm_up.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

TFontConfigWarmUp::TFontConfigWarmUp()
{
    try {
        FThread = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // Without a thread the configuration is loaded when the first text needs it.
    }
}

TFontConfigWarmUp::~TFontConfigWarmUp() { Finish(); }

void TFontConfigWarmUp::Finish()
{
    if (FThread.joinable()) FThread.join();
}
