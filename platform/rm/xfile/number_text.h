#pragma once
// Unsigned integers as X-format text writes them (counts, indexes, the header's version).

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rm::xfile {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether s holds decimal digits only.
inline bool IsDigits(std::string_view s)
{
    for (char c : s)
        if (!IsDigit(c))
            return false;
    return true;
}

// The value of s when it is 1 to 10 decimal digits and nothing else.
inline bool ParseDigits(std::string_view s, std::uint64_t* value)
{
    if (s.empty() || s.size() > 10)
        return false;
    std::uint64_t v = 0;
    for (char c : s) {
        if (!IsDigit(c))
            return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    *value = v;
    return true;
}

}  // namespace rm::xfile
