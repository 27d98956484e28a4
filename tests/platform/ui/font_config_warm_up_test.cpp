#include "platform/ui/font_config_warm_up.h"

#include <gtest/gtest.h>

// The loading thread is always joined: finished early, finished twice or left to the destructor,
// the program never ends on a thread still running.
TEST(FontConfigWarmUp, IsJoinedWhetherFinishedOnceTwiceOrNever)
{
    {
        TFontConfigWarmUp leftToTheDestructor;
    }
    TFontConfigWarmUp finished;
    finished.Finish();
    finished.Finish();
}
