/*
 * Builds a PNG byte stream by hand. The picture is converted to 8-bit RGB or RGBA, and each row is
 * Sub-filtered into one buffer. The buffer is deflated with zlib's compress2, and the result is
 * wrapped in the signature and the IHDR, IDAT and IEND chunks. AppendChunk frames each chunk and
 * computes its CRC, and AppendBigEndian writes the network-order integers that both the chunks and
 * the header need.
 */
#include "viewer/png_encoding.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace {

void AppendBigEndian(QByteArray* out, std::uint32_t value)
{
    // Most significant byte first; each cast keeps only the low 8 bits of its shift, so 0x01020304
    // gives the bytes 01 02 03 04.
    const char bytes[4] = { static_cast<char>(value >> 24), static_cast<char>(value >> 16),
        static_cast<char>(value >> 8), static_cast<char>(value) };
    out->append(bytes, 4);
}

// One chunk: length, type, data, and the CRC of type and data.
void AppendChunk(QByteArray* out, const char* type, const QByteArray& data)
{
    AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // start marks where the type begins, so the CRC covers type and data but not the length
    // already written.
    const qsizetype start = out->size();
    out->append(type, 4);
    out->append(data);
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(out->constData() + start),
        static_cast<uInt>(out->size() - start));
    AppendBigEndian(out, static_cast<std::uint32_t>(crc));
}

} // namespace

QByteArray EncodePng(const QImage& picture)
{
    if (picture.isNull()) return {};
    const bool alpha = picture.hasAlphaChannel();
    // The conversion fixes the byte order of each pixel as R, G, B and, with alpha, A, which is
    // the order PNG stores.
    const QImage image = picture.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int width = image.width();
    const int height = image.height();
    const int channels = alpha ? 4 : 3;
    // Only the pixel bytes count here; any padding at the end of a scan line is never read.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);

    // Each row: the filter type (1, Sub), then each byte less the byte one pixel to its left.
    std::vector<unsigned char> filtered((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = image.constScanLine(y);
        unsigned char* out = filtered.data() + (rowBytes + 1) * static_cast<std::size_t>(y);
        out[0] = 1;
        // The first channels bytes of a row have no left neighbour and are stored as they are; the
        // subtraction wraps modulo 256, so 10 after 250 is stored as 16.
        for (std::size_t i = 0; i < rowBytes; ++i)
            out[i + 1] = static_cast<unsigned char>(row[i] - (i >= static_cast<std::size_t>(channels) ? row[i - channels] : 0));
    }
    // compressBound is the largest size deflate can produce, so the single compress2 call has
    // room; compress2 then sets packedSize to the size actually written, which truncate keeps.
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    QByteArray packed(static_cast<qsizetype>(packedSize), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, filtered.data(),
            static_cast<uLong>(filtered.size()), 3)
        != Z_OK)
        return {};
    packed.truncate(static_cast<qsizetype>(packedSize));

    // The fixed eight-byte PNG signature that opens every file.
    QByteArray file("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    AppendBigEndian(&header, static_cast<std::uint32_t>(width));
    AppendBigEndian(&header, static_cast<std::uint32_t>(height));
    // Bit depth 8; colour type 6 (RGBA) or 2 (RGB); deflate; adaptive filtering; no interlace.
    header.append(static_cast<char>(8)).append(static_cast<char>(alpha ? 6 : 2));
    header.append(static_cast<char>(0)).append(static_cast<char>(0)).append(static_cast<char>(0));
    AppendChunk(&file, "IHDR", header);
    AppendChunk(&file, "IDAT", packed);
    // IEND carries no data, so it is just its zero length, type and CRC.
    AppendChunk(&file, "IEND", {});
    return file;
}
