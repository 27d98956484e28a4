#pragma once
// The compressed encodings ("tzip", "bzip"): after the 16-byte header, a DWORD with the size of
// the whole inflated file (header included), then blocks: a WORD with the block's inflated size
// (at most 32 KB), a WORD with the size of what follows it ("CK" and the deflated bytes), "CK",
// and raw deflate data whose preset dictionary is the previous block's inflated bytes.

#include <cstddef>
#include <string>
#include <string_view>

namespace rm::xfile {

struct InflateFailure {
    std::string reason;
    std::size_t offset = 0;  // where in the compressed file
};

// The inflated file: the header (with "txt " or "bin " for "tzip" or "bzip") then the
// inflated blocks. Its size is the declared total, which is at most maxSize and never
// outgrown; false (with failure set) for data that does not inflate to exactly that.
bool InflateFile(std::string_view file, std::size_t maxSize, std::string* out, InflateFailure* failure);

// The compressed form of an uncompressed file (header included): "txt " becomes "tzip",
// "bin " becomes "bzip".
std::string DeflateFile(std::string_view file);

}  // namespace rm::xfile
