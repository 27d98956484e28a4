#pragma once
// Object names as X-format text writes them.

#include <string>
#include <string_view>

namespace rm::xfile {

// The name as a word of the text: characters a reader would take as punctuation, comment or
// blank become '_', and a name that would read as a number gets a leading '_'. A name that is
// already such a word stays as it is.
std::string WrittenName(std::string_view name);

}  // namespace rm::xfile
