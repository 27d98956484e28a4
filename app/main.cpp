// Z-Tarn: the program entry.
#include "app/command_line.h"
#include "app/startup.h"

#include <cstdio>
#include <optional>
#include <string>

int main(int argc, char** argv)
{
    // A game-info option is answered, and its status ends the program before any display is looked
    // for.
    if (const std::optional<int> status = AnswerGameInfoOption(argc, argv)) return *status;
    std::string advice;
    if (!HasDisplay(advice)) {
        std::fprintf(stderr, "%s\n", advice.c_str());
        return 1;
    }
    return RunApplication(argc, argv);
}
