// Entry for test executables without a GUI: the locale the environment names is applied first,
// as the program's start-up does, so that a run under LANG=de_DE.UTF-8 tests what a German user
// runs. Then GoogleTest.
#include <gtest/gtest.h>

#include <clocale>

#include "sanitizer_defaults.h"

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
