#pragma once
// Writing X-format data in the binary encoding, from the text this library writes: every
// token of the text becomes its binary token, runs of numbers become integer or float lists,
// and separators are dropped (but inside template declarations and after strings). A number
// with a point or an exponent is a float, one of digits only an integer: the writers mark
// their floats so (WriteMeshFile with pointed floats). Floats are read back from the text
// exactly as written, so a float written by the shortest round-trip text keeps its bits.

#include <string>
#include <string_view>

namespace rm::xfile {

// The binary file of a whole text file (header included): "bin " and "0032" or "0064".
// Throws std::bad_alloc when out of memory; std::invalid_argument for text that does not lex.
std::string TextToBinary(std::string_view textFile, bool doubles);

}  // namespace rm::xfile
