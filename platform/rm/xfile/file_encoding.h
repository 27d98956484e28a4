#pragma once
// The header of an X-format file and the data it announces, inflated when compressed.

#include "platform/rm/interface/xfile_encoding.h"
#include "platform/rm/xfile/token_source.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rm::xfile {

constexpr std::size_t kHeaderSize = 16;
// Files, and what compressed files inflate to, larger than this are refused.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 30;

struct FileData {
    XFileEncoding encoding = XFileEncoding::Unknown;
    BodyEncoding body;
    std::string_view data;  // after the header: into the file, or into inflated
    std::string inflated;   // the whole inflated file, when compressed
};

struct FileFault {
    std::string reason;
    std::uint32_t line = 0;    // for a header fault: 1
    std::size_t offset = 0;    // for a fault in compressed data: where in the file
};

// Reads the header and, for a compressed file, inflates the rest; false with fault set when
// the header is not one this loader reads or the data does not inflate.
bool OpenFileData(std::string_view file, FileData* out, FileFault* fault);

}  // namespace rm::xfile
