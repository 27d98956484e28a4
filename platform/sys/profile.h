#pragma once
// Writing keys of a profile (INI) file: "[section]" lines followed by "key=value" lines.

#include <string>
#include <string_view>
#include <vector>

// One key of one section with its value.
struct TProfileEntry {
    std::string Section;
    std::string Key;
    std::string Value;
};

// Whether `name` reads back as the name of a "[name]" line: not blank, and without ']' or a line
// break.
bool IsProfileSectionName(std::string_view name);

// Whether the entry can be written without corrupting the file's structure: its section a
// section name as above, its key not blank and without '=' or a line break, its value without a
// line break.
bool IsProfileEntry(const TProfileEntry& entry);

// Sets `key` of `section` to `value` in the file `fileName`, keeping every other section, key,
// comment and blank line. Section and key names compare case-insensitively; a missing section is
// appended at the end, a missing key at the end of its section. The file is created when missing
// and otherwise replaced atomically (ReplaceFileAtomically), so a failure never leaves a
// half-written file. Returns false, leaving the old file untouched, when the file cannot be read
// or written, or when the entry is not one IsProfileEntry accepts.
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& fileName);

// Sets every entry, in order, as as many calls of WritePrivateProfileString would, with one read
// and one replace of the file: all of them are written or none (false, the old file untouched,
// when one of them is not an entry IsProfileEntry accepts or the file cannot be written).
bool WritePrivateProfileStrings(const std::vector<TProfileEntry>& entries, const std::string& fileName);

// The edit alone, on the file's text: what the writer puts into the file.
std::string ProfileWithEntries(std::string_view text, const std::vector<TProfileEntry>& entries);
