/*
 * Looks through the arguments for --help or --version and, when one is there, prints the usage or
 * the version line to standard output and hands the caller exit status 0.
 */
#include "platform/sys/program_options.h"

#include <cstdio>
#include <cstring>

TInfoOption FindInfoOption(int argc, const char* const* argv)
{
    // A null argv entry ends the scan even when argc counts more.
    for (int i = 1; i < argc && argv[i]; ++i) {
        if (std::strcmp(argv[i], "--") == 0) break;
        if (std::strcmp(argv[i], "--help") == 0) return TInfoOption::Help;
        if (std::strcmp(argv[i], "--version") == 0) return TInfoOption::Version;
    }
    return TInfoOption::None;
}

std::string VersionText(std::string_view program)
{
    std::string text(program);
    // ZTARN_VERSION is joined to the literal at compile time, so it has to be a string literal.
    text += " (Z-Tarn) " ZTARN_VERSION "\n";
    return text;
}

std::optional<int> AnswerInfoOption(int argc, const char* const* argv, std::string_view program, std::string_view usage)
{
    switch (FindInfoOption(argc, argv)) {
    case TInfoOption::Help:
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        return 0;
    case TInfoOption::Version:
        std::fputs(VersionText(program).c_str(), stdout);
        return 0;
    case TInfoOption::None:
        break;
    }
    return std::nullopt;
}
