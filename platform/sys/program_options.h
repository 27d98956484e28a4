#pragma once
// The options every program of the project answers without starting its window: --help and
// --version, after the GNU conventions (the text on standard output, exit status 0).

#include <string>
#include <string_view>

enum class TInfoOption { None, Help, Version };

// The first --help or --version among the arguments (argv[1] on, up to a "--" that ends the
// options); --help wins when it comes first.
TInfoOption FindInfoOption(int argc, const char* const* argv);

// "<program> (Z-Tarn) <version>" and a line break.
std::string VersionText(std::string_view program);
