#pragma once
// The game's command line: it opens no files and takes no arguments of its own beyond --help
// and --version (answered without a display); Qt's own options still reach Qt.

#include <optional>

// The exit status when an information option was answered, nothing when the game is to start.
std::optional<int> AnswerGameInfoOption(int argc, char** argv);
