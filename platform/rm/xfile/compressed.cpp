/*
 * Converts between an uncompressed X file and the block form described in compressed.h.
 * DeflateFile splits the body after the 16-byte header into 32768-byte blocks and deflates each
 * one, with the previous block as preset dictionary. InflateFile reverses that, checking each
 * block header against what is left of the file and of the declared total. Both use raw deflate
 * with no zlib header and reset a single stream per block, so the dictionary is the only link
 * between blocks; each also rewrites the header's encoding word.
 */
#include "platform/rm/xfile/compressed.h"

#include "platform/rm/base/large_list.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

namespace rm::xfile {

namespace {

constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kBlockSize = 32768;
constexpr std::size_t kWindow = 32768;  // the most a preset dictionary can reach back

// Builds the value from the last byte down, so bytes 01 02 read as 0x0201.
std::uint32_t ReadLe(std::string_view data, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(data[at + static_cast<std::size_t>(i)]);
    return v;
}

void AppendLe(std::string* out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out->push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}

// open is set only after a successful init, so the destructor ends only a stream that started.
struct InflateStream {
    z_stream z{};
    bool open = false;
    ~InflateStream()
    {
        if (open)
            inflateEnd(&z);
    }
};

struct DeflateStream {
    z_stream z{};
    bool open = false;
    ~DeflateStream()
    {
        if (open)
            deflateEnd(&z);
    }
};

}  // namespace

bool InflateFile(std::string_view file, std::size_t maxSize, std::string* out, InflateFailure* failure)
{
    auto fail = [&](const char* why, std::size_t at) {
        failure->reason = why;
        failure->offset = at;
        out->clear();
        return false;
    };
    if (file.size() < kHeaderSize + 4)
        return fail("compressed data missing", kHeaderSize);
    const std::size_t total = ReadLe(file, kHeaderSize, 4);
    if (total < kHeaderSize || total > maxSize)
        return fail("declared size out of range", kHeaderSize);
    // Deflate makes at most about 1032 bytes of 1: a larger total cannot come out of this file
    // and is not made room for.
    out->clear();
    // For example, a 1000-byte file declaring 1 GB reserves at most 16 + 984 × 1032 = 1,015,504
    // bytes.
    ReserveLarge(*out, std::min<std::size_t>(total, kHeaderSize + (file.size() - kHeaderSize) * 1032));
    out->append(file.substr(0, kHeaderSize));
    (*out)[8] = file.substr(8, 4) == "bzip" ? 'b' : 't';
    out->replace(9, 3, (*out)[8] == 'b' ? "in " : "xt ");

    InflateStream stream;
    if (inflateInit2(&stream.z, -MAX_WBITS) != Z_OK)
        return fail("inflate cannot start", kHeaderSize);
    stream.open = true;
    std::size_t pos = kHeaderSize + 4;
    std::size_t previousStart = out->size();  // where the previous block's output begins
    while (pos < file.size()) {
        if (file.size() - pos < 6)
            return fail("truncated block header", pos);
        const std::size_t inflated = ReadLe(file, pos, 2);
        const std::size_t packed = ReadLe(file, pos + 2, 2);
        if (file.substr(pos + 4, 2) != "CK")
            return fail("block signature missing", pos + 4);
        // packed counts CK too, so it must be at least 2 before 2 is subtracted; the deflate bytes
        // must then fit after the 6-byte block header.
        if (packed < 2 || packed - 2 > file.size() - pos - 6)
            return fail("block larger than the data left", pos + 2);
        // This is measured against what is still missing from the total, so out never grows past
        // the declared size.
        if (inflated == 0 || inflated > total - out->size())
            return fail("block inflates past the declared size", pos);
        const std::size_t blockStart = out->size();
        if (inflateReset(&stream.z) != Z_OK)
            return fail("inflate cannot go on", pos);
        // The first block gets no dictionary; each later one gets at most the last 32768 bytes of
        // the previous block's output, which ends where this block begins.
        if (blockStart > previousStart) {
            const std::size_t dictionary = std::min(blockStart - previousStart, kWindow);
            if (inflateSetDictionary(&stream.z, reinterpret_cast<const Bytef*>(out->data() + blockStart - dictionary),
                                     static_cast<uInt>(dictionary)) != Z_OK)
                return fail("inflate cannot go on", pos);
        }
        out->resize(blockStart + inflated);
        stream.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.data() + pos + 6));
        stream.z.avail_in = static_cast<uInt>(packed - 2);
        stream.z.next_out = reinterpret_cast<Bytef*>(out->data() + blockStart);
        stream.z.avail_out = static_cast<uInt>(inflated);
        const int status = inflate(&stream.z, Z_FINISH);
        // Without a stream end, a data error or a dictionary request means bad data, and anything
        // else (output full, input used up) is reported as a size mismatch. The offset is how far
        // inflate read into the block.
        if (status != Z_STREAM_END) {
            const std::size_t at = pos + 6 + (packed - 2 - stream.z.avail_in);
            if (status == Z_DATA_ERROR || status == Z_NEED_DICT)
                return fail("deflate data corrupt", at);
            return fail("block inflates to more or fewer bytes than it says", at);
        }
        if (stream.z.avail_out != 0)
            return fail("block inflates to more or fewer bytes than it says", pos);
        if (stream.z.avail_in != 0)
            return fail("block holds more data than it inflates", pos + 6 + (packed - 2 - stream.z.avail_in));
        previousStart = blockStart;
        pos += 6 + (packed - 2);
    }
    // A file ending right after the size DWORD inflates to just the header, which is accepted only
    // when the total is 16.
    if (out->size() != total)
        return fail("data inflates to less than the declared size", file.size());
    return true;
}

std::string DeflateFile(std::string_view file)
{
    std::string out(file.substr(0, kHeaderSize));
    if (out.size() >= 12)
        out.replace(8, 4, file.substr(8, 4) == "bin " ? "bzip" : "tzip");
    const std::string_view body = file.substr(std::min(file.size(), kHeaderSize));
    // The declared total is the whole uncompressed file, header included, as InflateFile expects.
    AppendLe(&out, static_cast<std::uint32_t>(file.size()), 4);
    DeflateStream stream;
    if (deflateInit2(&stream.z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    stream.open = true;
    std::string packed;
    for (std::size_t at = 0; at < body.size(); at += kBlockSize) {
        const std::size_t n = std::min(kBlockSize, body.size() - at);
        deflateReset(&stream.z);
        // Every earlier block is a full 32768 bytes, so this dictionary is exactly the previous
        // block, as InflateFile presets it.
        if (at > 0)
            deflateSetDictionary(&stream.z, reinterpret_cast<const Bytef*>(body.data() + at - kBlockSize),
                                 static_cast<uInt>(kBlockSize));
        // With deflateBound's room, one Z_FINISH call is expected to finish the block.
        packed.resize(deflateBound(&stream.z, static_cast<uLong>(n)));
        stream.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data() + at));
        stream.z.avail_in = static_cast<uInt>(n);
        stream.z.next_out = reinterpret_cast<Bytef*>(packed.data());
        stream.z.avail_out = static_cast<uInt>(packed.size());
        if (deflate(&stream.z, Z_FINISH) != Z_STREAM_END)
            throw std::bad_alloc();
        const std::size_t size = packed.size() - stream.z.avail_out;
        // A block of at most 32768 bytes fits its WORD; the second WORD adds 2 for CK.
        AppendLe(&out, static_cast<std::uint32_t>(n), 2);
        AppendLe(&out, static_cast<std::uint32_t>(size + 2), 2);
        out.append("CK").append(packed.data(), size);
    }
    return out;
}

}  // namespace rm::xfile
