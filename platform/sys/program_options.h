#pragma once
// The options every program of the project answers without starting its window: --help and
// --version, after the GNU conventions (the text on standard output, exit status 0).

#include <optional>
#include <string>
#include <string_view>

enum class TInfoOption { None, Help, Version };

// The first --help or --version among the arguments (argv[1] on, up to a "--" that ends the
// options); --help wins when it comes first.
TInfoOption FindInfoOption(int argc, const char* const* argv);

// "<program> (Z-Tarn) <version>" and a line break.
std::string VersionText(std::string_view program);

// Answers --help (with usage) or --version (for program) on standard output and gives the exit
// status, 0; nothing when neither is among the arguments.
std::optional<int> AnswerInfoOption(int argc, const char* const* argv, std::string_view program, std::string_view usage);
