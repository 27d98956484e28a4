/*
 * Answers --help and --version by passing the game's name and usage text to AnswerInfoOption and
 * returning its result unchanged.
 */
#include "app/command_line.h"

#include "platform/sys/program_options.h"

std::optional<int> AnswerGameInfoOption(int argc, char** argv)
{
    return AnswerInfoOption(argc, argv, "ztarn",
        "Usage: ztarn [--help | --version]\n"
        "Z-Tarn, a 3D cube puzzle: turn the layers of the cube until each side shows one colour.\n"
        "It opens a window on the display (DISPLAY or WAYLAND_DISPLAY) and takes no files.\n"
        "\n"
        "  --help     show this help and exit\n"
        "  --version  show the version and exit\n");
}
