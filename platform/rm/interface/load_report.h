#pragma once
// Beyond the interfaces: what a program showing scene files needs to know of the X-format
// loader. Where the last text it refused went wrong (line and reason, as the parser found
// them), and a watcher that the loader calls now and then while it parses, which may stop the
// load. Both belong to the calling thread.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/rm/interface/xfile_encoding.h"

namespace rm {

// The first fault of the file that the last Load of this thread refused as not well formed:
// line (1 for the first) and reason; for binary and compressed data, line 0 and the byte
// offset of the fault (in the compressed file for a fault of its compression, else in the
// data as inflated, header included). Line 0 and no reason when that load read its file or
// failed before parsing it (no such file, a bad argument). The encoding is the one the
// file's header named (Unknown when there was none).
struct LoadDiagnostic {
    std::uint32_t line = 0;
    std::string reason;
    std::size_t offset = 0;
    XFileEncoding encoding = XFileEncoding::Unknown;
};
LoadDiagnostic LastLoadDiagnostic();

// Called while a text is parsed, every kLoadProgressTokens tokens, with the bytes read so far
// and the text's size (both without the 16-character header). Returning false stops the load: it fails with
// D3DRMERR_BADFILE, adds nothing, and its diagnostic reason is kLoadCancelledReason.
using LoadProgressCallback = bool (*)(std::size_t done, std::size_t total, void* arg);
constexpr std::size_t kLoadProgressTokens = 16384;
inline constexpr const char* kLoadCancelledReason = "load cancelled";

// Installs the watcher for the loads of this thread (null: none).
void SetLoadProgressCallback(LoadProgressCallback callback, void* arg);

} // namespace rm
