#pragma once
// Writing a whole file all-or-nothing.

#include <string>
#include <string_view>

// Writes text to a new temporary file beside fileName and renames it over fileName, so the
// file holds either its old content or all of text, never part of it. A new file gets mode
// 0644, an existing one keeps its mode. Returns false (the temporary file removed, the old
// file untouched) when the directory or the file cannot be written.
bool ReplaceFileAtomically(const std::string& fileName, std::string_view text);
