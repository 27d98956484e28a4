/*
 * Edits a profile's text line by line. The file is read whole, split into lines without their
 * endings, each entry is placed by a scan for its section and key, and the lines are joined again
 * with "\n" and handed to ReplaceFileAtomically. Every entry is checked before anything is read.
 * Each entry works on the lines the ones before it left, so a later entry for the same key
 * overwrites an earlier one, and "\r\n" endings come back as "\n".
 */
#include "platform/sys/profile.h"

#include "platform/sys/file_replace.h"
#include "platform/sys/joined_text.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

std::string_view Trim(std::string_view s)
{
    // Only spaces and tabs count as blanks; any other whitespace stays part of a name.
    const auto notSpace = [](char c) { return c != ' ' && c != '\t'; };
    while (!s.empty() && !notSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && !notSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool SameText(std::string_view a, std::string_view b)
{
    // Letters compare through std::tolower in the current C locale, byte by byte.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each "\n" ends a line and one "\r" before it is dropped; an empty text gives no lines and a
    // final "\n" adds no empty one: "a\r\nb\n" gives "a" and "b".
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

// The section name of a "[name]" line, or nothing for any other line.
bool SectionOf(std::string_view line, std::string_view& name)
{
    line = Trim(line);
    if (line.empty() || line.front() != '[') return false;
    // Anything after the first ']' is ignored, so "[a] ; note" names "a".
    const auto close = line.find(']');
    if (close == std::string_view::npos) return false;
    name = Trim(line.substr(1, close - 1));
    return true;
}

bool KeyOf(std::string_view line, std::string_view& name)
{
    // The first '=' ends the name, so a value may itself hold '='.
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    name = Trim(line.substr(0, eq));
    return true;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

bool ReadWholeFile(const std::string& fileName, std::string& text)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return access(fileName.c_str(), F_OK) != 0;  // a missing file reads as empty; an unreadable one is a failure
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    // When the file is missing, text stays as the caller passed it.
    return !in.bad();
}

// Where `key=value` goes: the index of the line to replace (`replace` true) or to insert before;
// npos when the section is missing. Names compare as they read back: without the blanks around.
std::size_t FindEntrySlot(const std::vector<std::string>& lines, std::string_view section,
                          std::string_view key, bool& replace)
{
    section = Trim(section);
    key = Trim(key);
    replace = false;
    // Lines before the first section header are never inside one.
    bool inSection = false;
    std::size_t slot = std::string::npos;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view name;
        if (SectionOf(lines[i], name)) {
            // Only the first section of that name is searched: the next header ends the scan, so a
            // repeated section later in the file is never touched.
            if (inSection) break;
            inSection = SameText(name, section);
            if (inSection) slot = i + 1;
        } else if (inSection) {
            if (KeyOf(lines[i], name) && SameText(name, key)) {
                replace = true;
                return i;
            }
            // The slot moves past each non-blank line, so a new key goes after the section's last
            // key or comment and before the blank lines that end it: with "[a]", "x=1", "", "[b]"
            // a new key of a lands at 2, between "x=1" and "".
            if (!Trim(lines[i]).empty()) slot = i + 1;
        }
    }
    return slot;
}

void SetEntry(std::vector<std::string>& lines, const TProfileEntry& entry)
{
    // Key and value are written as given, blanks included; only the search trims them.
    std::string line = entry.Key + "=" + entry.Value;
    bool replace = false;
    const std::size_t slot = FindEntrySlot(lines, entry.Section, entry.Key, replace);
    if (replace) {
        lines[slot] = std::move(line);
    } else if (slot != std::string::npos) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(slot), std::move(line));
    } else {
        // A missing section is appended with its name exactly as given.
        lines.push_back(JoinedText({"[", entry.Section, "]"}));
        lines.push_back(std::move(line));
    }
}

}  // namespace

bool IsProfileSectionName(std::string_view name)
{
    // Blanks around the name are allowed since SectionOf trims them; ']' is refused because
    // SectionOf stops at the first one.
    return !Trim(name).empty() && !HasLineBreak(name) && name.find(']') == std::string_view::npos;
}

bool IsProfileEntry(const TProfileEntry& entry)
{
    return IsProfileSectionName(entry.Section) && !Trim(entry.Key).empty() && !HasLineBreak(entry.Key) &&
           entry.Key.find('=') == std::string::npos && !HasLineBreak(entry.Value);
}

std::string ProfileWithEntries(std::string_view text, const std::vector<TProfileEntry>& entries)
{
    std::vector<std::string> lines = SplitLines(text);
    for (const TProfileEntry& entry : entries) SetEntry(lines, entry);
    // Every line, the last one too, ends with "\n": an empty text and one entry become
    // "[s]\nk=v\n".
    std::string result;
    for (const auto& line : lines) {
        result += line;
        result += '\n';
    }
    return result;
}

bool WritePrivateProfileStrings(const std::vector<TProfileEntry>& entries, const std::string& fileName)
{
    // All entries are checked before the file is read, so one bad entry leaves the file untouched.
    if (fileName.empty() || !std::all_of(entries.begin(), entries.end(), IsProfileEntry)) return false;
    // With no entries the file is neither read nor created.
    if (entries.empty()) return true;
    std::string text;
    // A missing file reads as an empty text, so it is created holding only the new sections.
    if (!ReadWholeFile(fileName, text)) return false;
    return ReplaceFileAtomically(fileName, ProfileWithEntries(text, entries));
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& fileName)
{
    return WritePrivateProfileStrings({{std::string(section), std::string(key), std::string(value)}}, fileName);
}
