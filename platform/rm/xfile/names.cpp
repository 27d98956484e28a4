/*
 * Turns an object name into one word of X-format text: blank, control, non-ASCII and punctuation
 * bytes become '_', and a number-like start gets a '_' prefix, so "2 box" gives "_2_box".
 */
#include "platform/rm/xfile/names.h"

namespace rm::xfile {

std::string WrittenName(std::string_view name)
{
    const bool leadsLikeANumber =
        !name.empty() && ((name[0] >= '0' && name[0] <= '9') || name[0] == '-' || name[0] == '+' || name[0] == '.');
    std::string word = leadsLikeANumber ? "_" : "";
    word += name;
    for (char& c : word) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= ' ' || u >= 127 || std::string_view("{}[];,\"<>#/").find(c) != std::string_view::npos)
            c = '_';
    }
    return word;
}

}  // namespace rm::xfile
