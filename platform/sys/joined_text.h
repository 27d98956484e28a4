#pragma once
// One text from several parts, built front to back in one allocation. Preferred over chains of
// `"literal" + text + ...` where the first part is a literal: there the standard library inserts
// the literal in front of a temporary, which GCC's optimiser reports as a possible overlapping
// copy (-Wrestrict) although none happens.

#include <initializer_list>
#include <string>
#include <string_view>

inline std::string JoinedText(std::initializer_list<std::string_view> parts)
{
    std::size_t size = 0;
    for (std::string_view part : parts) size += part.size();
    std::string text;
    text.reserve(size);
    for (std::string_view part : parts) text += part;
    return text;
}
