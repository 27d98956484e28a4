#include "scene/scene_numbers.h"

#include <locale>
#include <sstream>

namespace {

constexpr std::size_t kRecordNumberRoom = 9;  // characters the reader keeps of a number field

std::string WithPrecision(float value, int digits)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.flags(std::ios::showpoint);  // and nothing else: the default float notation
    out.precision(digits);
    out << value;
    return out.str();
}

}  // namespace

std::string SceneNumber(float value) { return WithPrecision(value, 6); }

std::string SceneRecordNumber(float value)
{
    std::string text = SceneNumber(value);
    for (int digits = 5; text.size() > kRecordNumberRoom && digits >= 1; --digits)
        text = WithPrecision(value, digits);
    return text;
}
