/*
 * Reads and writes the 16-byte X-format header and picks the data path from its encoding word.
 * OpenFileData hands back a view of the body after the header, inflating compressed files into
 * FileData::inflated first. XFileText and EncodeXFileText convert whole files to and from text.
 * XFileEncodingOf is the header check that every path starts from.
 */
#include "platform/rm/xfile/file_encoding.h"

#include "platform/rm/base/no_throw.h"
#include "platform/rm/xfile/binary_writer.h"
#include "platform/rm/xfile/compressed.h"
#include "platform/rm/xfile/number_text.h"

namespace rm::xfile {

namespace {

bool Fault(FileFault* fault, const char* why)
{
    fault->reason = why;
    fault->line = 1;
    return false;
}

}  // namespace

bool OpenFileData(std::string_view file, FileData* out, FileFault* fault)
{
    // "xof " major minor, the encoding, the float size: 16 characters.
    out->encoding = XFileEncodingOf(file);
    if (out->encoding == XFileEncoding::Unknown)
        return Fault(fault, "not an X-format file");
    // XFileEncodingOf has already required at least 16 bytes, so these substrings are full length.
    if (file.substr(4, 2) != "03")
        return Fault(fault, "unsupported format version");
    const std::string_view floatSize = file.substr(12, 4);
    const bool binary = out->encoding == XFileEncoding::Binary || out->encoding == XFileEncoding::CompressedBinary;
    // Text files keep any four-digit float size; doubles is true only for 0064.
    if (binary && floatSize != "0032" && floatSize != "0064")
        return Fault(fault, "float size neither 0032 nor 0064");
    out->body.binary = binary;
    out->body.doubles = floatSize == "0064";
    out->body.offset = kHeaderSize;
    if (out->encoding == XFileEncoding::Text || out->encoding == XFileEncoding::Binary) {
        out->data = file.substr(kHeaderSize);
        return true;
    }
    InflateFailure failure;
    if (!InflateFile(file, kMaxFileBytes, &out->inflated, &failure)) {
        fault->reason = failure.reason;
        fault->line = 0;
        fault->offset = failure.offset;
        return false;
    }
    // data points into out's own inflated string, so it lasts only as long as that string is left
    // unchanged.
    out->data = std::string_view(out->inflated).substr(kHeaderSize);
    return true;
}

}  // namespace rm::xfile

namespace rm {

XFileEncoding XFileEncodingOf(std::string_view file)
{
    // Input under 16 bytes, a wrong magic, or a non-digit version or float size all give Unknown.
    if (file.size() < xfile::kHeaderSize || file.substr(0, 4) != "xof " || !xfile::IsDigits(file.substr(4, 4)) ||
        !xfile::IsDigits(file.substr(12, 4)))
        return XFileEncoding::Unknown;
    const std::string_view kind = file.substr(8, 4);
    if (kind == "txt ")
        return XFileEncoding::Text;
    if (kind == "bin ")
        return XFileEncoding::Binary;
    if (kind == "tzip")
        return XFileEncoding::CompressedText;
    if (kind == "bzip")
        return XFileEncoding::CompressedBinary;
    return XFileEncoding::Unknown;
}

const char* XFileEncodingName(XFileEncoding encoding)
{
    switch (encoding) {
    case XFileEncoding::Text: return "text";
    case XFileEncoding::Binary: return "binary";
    case XFileEncoding::CompressedText: return "compressed text";
    case XFileEncoding::CompressedBinary: return "compressed binary";
    default: return "unknown";
    }
}

bool XFileText(std::string_view file, std::string* text)
{
    text->clear();
    const XFileEncoding encoding = XFileEncodingOf(file);
    // Plain text comes back whole, header included, as the inflated form does.
    if (encoding == XFileEncoding::Text) {
        text->assign(file);
        return true;
    }
    if (encoding != XFileEncoding::CompressedText)
        return false;
    xfile::InflateFailure failure;
    bool ok = false;
    NoThrow(E_OUTOFMEMORY, [&] {
        ok = xfile::InflateFile(file, xfile::kMaxFileBytes, text, &failure);
        return S_OK;
    });
    // If the inflate call did not finish, ok is still false here.
    if (!ok)
        text->clear();
    return ok;
}

bool EncodeXFileText(std::string_view text, XFileEncoding encoding, std::string* out)
{
    out->clear();
    const HRESULT hr = NoThrow(E_FAIL, [&] {
        switch (encoding) {
        case XFileEncoding::Text: out->assign(text); return S_OK;
        // Both binary forms are written with 32-bit floats.
        case XFileEncoding::Binary: *out = xfile::TextToBinary(text, false); return S_OK;
        case XFileEncoding::CompressedText: *out = xfile::DeflateFile(text); return S_OK;
        case XFileEncoding::CompressedBinary: *out = xfile::DeflateFile(xfile::TextToBinary(text, false)); return S_OK;
        default: return E_FAIL;
        }
    });
    if (FAILED(hr))
        out->clear();
    return SUCCEEDED(hr);
}

}  // namespace rm
