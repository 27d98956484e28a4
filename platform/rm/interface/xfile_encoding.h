#pragma once
// The encodings of X-format files. A file starts with "xof ", the version, the encoding
// ("txt ", "bin ", "tzip" for compressed text, "bzip" for compressed binary data) and the
// size of its floats ("0032" or "0064"). Every loader entry reads each of them; these helpers
// are for programs that read a file's own records beside the loader.

#include <string>
#include <string_view>

namespace rm {

enum class XFileEncoding { Unknown, Text, Binary, CompressedText, CompressedBinary };

// The encoding the header of file names (Unknown for anything that is no X-format header).
XFileEncoding XFileEncodingOf(std::string_view file);
// "text", "binary", "compressed text", "compressed binary" or "unknown".
const char* XFileEncodingName(XFileEncoding encoding);

// The text of an X-format text file: a text file as it is, a compressed text file inflated
// (its header then says "txt "). False, with text empty, for binary data and for a file that
// cannot be inflated.
bool XFileText(std::string_view file, std::string* text);

// A text file (header included) in another encoding: Text as it is, Binary with 32-bit
// floats, CompressedText, CompressedBinary. A number of digits only becomes an integer of the
// binary data, any other number a float (this loader reads an integer where a float stands).
// False, with out empty, for text that does not read as X-format tokens or an Unknown encoding.
bool EncodeXFileText(std::string_view text, XFileEncoding encoding, std::string* out);

}  // namespace rm
