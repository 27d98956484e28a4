#include "platform/rm/xfile/names.h"

namespace rm::xfile {

std::string WrittenName(std::string_view name)
{
    std::string word(name);
    for (char& c : word) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= ' ' || u >= 127 || std::string_view("{}[];,\"<>#/").find(c) != std::string_view::npos)
            c = '_';
    }
    if (!word.empty() && ((word[0] >= '0' && word[0] <= '9') || word[0] == '-' || word[0] == '+' || word[0] == '.'))
        word.insert(0, "_");
    return word;
}

}  // namespace rm::xfile
