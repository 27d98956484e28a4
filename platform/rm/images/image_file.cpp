/*
 * Decodes PPM and BMP file bytes into 0xAARRGGBB pixels, rows top to bottom. DecodeImage picks the
 * decoder from the first two bytes. DecodePpm reads the header with PpmReader, whose cursor then
 * moves on into the pixel data, and DecodeBmp reads fixed little-endian header offsets. Both check
 * sides against kMaxImageSide and the byte count before allocating, and they write the output
 * image only after every pixel is decoded, so a failed call leaves it untouched.
 */
#include "platform/rm/images/image_file.h"

#include <cctype>
#include <cstring>

namespace rm {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return kOpaque | (r << 16) | (g << 8) | b; }

// Takes long long so that negative or huge header values are refused before any narrowing to int.
bool SizeOk(long long w, long long h) { return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide; }

// ---- PPM ----

struct PpmReader {
    const std::uint8_t* p;
    const std::uint8_t* end;

    // A '#' starts a comment that runs to the end of the line; the newline itself is then skipped
    // as whitespace.
    void SkipSpaceAndComments()
    {
        while (p < end) {
            if (*p == '#') {
                while (p < end && *p != '\n')
                    ++p;
            } else if (std::isspace(*p)) {
                ++p;
            } else {
                break;
            }
        }
    }
    bool Number(long long* value)
    {
        SkipSpaceAndComments();
        if (p >= end || !std::isdigit(*p))
            return false;
        long long v = 0;
        while (p < end && std::isdigit(*p)) {
            // The value is refused once it passes 1000000, so v cannot overflow however many
            // digits follow.
            v = v * 10 + (*p++ - '0');
            if (v > 1000000)
                return false;
        }
        *value = v;
        return true;
    }
};

bool DecodePpm(const std::uint8_t* data, std::size_t size, DecodedImage* image)
{
    // The cursor starts after the two-byte magic; DecodeImage has already required at least 3
    // bytes.
    PpmReader r{data + 2, data + size};
    const bool binary = data[1] == '6';
    long long w, h, maxValue;
    if (!r.Number(&w) || !r.Number(&h) || !r.Number(&maxValue) || !SizeOk(w, h) || maxValue < 1 || maxValue > 255)
        return false;
    const std::size_t count = static_cast<std::size_t>(w * h);
    std::vector<std::uint32_t> pixels(0);
    if (binary) {
        ++r.p;  // the single blank after the maximum
        // Each pixel takes three bytes, so a 2x2 image needs 12 bytes after the blank. r.p may now
        // be one past end if the header ended the data.
        if (r.p > r.end || static_cast<std::size_t>(r.end - r.p) < count * 3)
            return false;
        pixels.resize(count);
        for (std::size_t i = 0; i < count; ++i, r.p += 3)
            pixels[i] = Rgb(r.p[0] * 255 / maxValue, r.p[1] * 255 / maxValue, r.p[2] * 255 / maxValue);
    } else {
        // Each sample takes at least two bytes of text: refuse early what cannot be there.
        if (static_cast<std::size_t>(r.end - r.p) < count * 3 * 2 - 1)
            return false;
        pixels.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            long long c[3];
            for (auto& v : c)
                if (!r.Number(&v) || v > maxValue)
                    return false;
            pixels[i] = Rgb(static_cast<unsigned>(c[0] * 255 / maxValue), static_cast<unsigned>(c[1] * 255 / maxValue),
                            static_cast<unsigned>(c[2] * 255 / maxValue));
        }
    }
    image->width = static_cast<int>(w);
    image->height = static_cast<int>(h);
    image->pixels = std::move(pixels);
    return true;
}

// ---- BMP ----

std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

bool DecodeBmp(const std::uint8_t* data, std::size_t size, DecodedImage* image)
{
    // 54 is the 14-byte file header plus the 40-byte smallest info header this accepts.
    if (size < 54)
        return false;
    const std::uint32_t pixelOffset = U32(data + 10);
    const std::uint32_t headerSize = U32(data + 14);
    if (headerSize < 40 || 14ull + headerSize > size)
        return false;
    const std::int32_t w = static_cast<std::int32_t>(U32(data + 18));
    const std::int32_t rawH = static_cast<std::int32_t>(U32(data + 22));
    const unsigned bits = U16(data + 28);
    const std::uint32_t compression = U32(data + 30);
    std::uint32_t colorsUsed = U32(data + 46);
    // A negative height marks rows stored top to bottom; otherwise the file's last row is the top
    // of the picture.
    const bool topDown = rawH < 0;
    const long long h = topDown ? -static_cast<long long>(rawH) : rawH;
    // Compression 0 is plain data. Compression 3 (bit-field masks) is accepted only with 32 bits,
    // whose bytes are then read as blue, green, red.
    if (!SizeOk(w, h) || (compression != 0 && !(compression == 3 && bits == 32)))
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return false;
    std::vector<std::uint32_t> palette;
    if (bits <= 8) {
        const std::uint32_t maxColors = 1u << bits;
        // A colour count of zero, or one too large for the depth, means the full 2^bits palette;
        // entries past the count stay opaque black.
        if (colorsUsed == 0 || colorsUsed > maxColors)
            colorsUsed = maxColors;
        const std::size_t paletteAt = 14 + headerSize;
        if (paletteAt + 4ull * colorsUsed > size)
            return false;
        palette.resize(maxColors, kOpaque);
        for (std::uint32_t i = 0; i < colorsUsed; ++i) {
            const std::uint8_t* e = data + paletteAt + 4 * i;
            // Each palette entry is four bytes: blue, green, red, unused.
            palette[i] = Rgb(e[2], e[1], e[0]);
        }
    }
    // Rows are padded to whole 4-byte words: width 5 at 24 bits is 120 bits, (120+31)/32 = 4
    // words, so the stride is 16 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(w) * bits + 31) / 32) * 4;
    // Dividing the bytes left by the stride, rather than multiplying stride by height, checks that
    // all h rows fit without the product overflowing.
    if (pixelOffset > size || (size - pixelOffset) / stride < static_cast<std::size_t>(h))
        return false;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    for (long long y = 0; y < h; ++y) {
        const long long fileRow = topDown ? y : h - 1 - y;
        const std::uint8_t* row = data + pixelOffset + fileRow * stride;
        std::uint32_t* out = &pixels[static_cast<std::size_t>(y) * w];
        for (std::int32_t x = 0; x < w; ++x) {
            switch (bits) {
            // 1-bit pixels take bits from the most significant first; 4-bit pixels take the high
            // nibble first.
            case 1: out[x] = palette[(row[x / 8] >> (7 - x % 8)) & 1]; break;
            case 4: out[x] = palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 15]; break;
            case 8: out[x] = palette[row[x]]; break;
            case 24: out[x] = Rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
            default: out[x] = Rgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]); break;
            }
        }
    }
    image->width = w;
    image->height = static_cast<int>(h);
    image->pixels = std::move(pixels);
    return true;
}

}  // namespace

// Three bytes is the least that lets DecodePpm start its cursor at the third byte. Data that does
// not start with "P3", "P6" or "BM" is refused.
bool DecodeImage(const std::uint8_t* data, std::size_t size, DecodedImage* image)
{
    if (!data || !image || size < 3)
        return false;
    if (data[0] == 'P' && (data[1] == '3' || data[1] == '6'))
        return DecodePpm(data, size, image);
    if (data[0] == 'B' && data[1] == 'M')
        return DecodeBmp(data, size, image);
    return false;
}

}  // namespace rm
