#pragma once
// Where ValueReader takes its tokens from: the text lexer or the binary one, chosen by the
// file's header. What reads values sees the same tokens from both.

#include "platform/rm/xfile/binary_lexer.h"
#include "platform/rm/xfile/lexer.h"

namespace rm::xfile {

// How the data after the header is written.
struct BodyEncoding {
    bool binary = false;
    bool doubles = false;       // binary floats are 8 bytes
    std::size_t offset = 16;    // where the data begins in the (inflated) file
};

class TokenSource {
public:
    TokenSource(std::string_view data, const BodyEncoding& encoding)
        : text_(encoding.binary ? std::string_view() : data),
          binary_(encoding.binary ? data : std::string_view(), encoding.doubles, encoding.offset),
          isBinary_(encoding.binary)
    {
    }

    Token Next() { return isBinary_ ? binary_.Next() : text_.Next(); }
    Token NextValue(std::size_t* separators)
    {
        if (isBinary_) [[unlikely]]
            return binary_.NextValue(separators);
        return text_.NextValue(separators);
    }
    std::size_t Remaining() const { return isBinary_ ? binary_.Remaining() : text_.Remaining(); }
    // The line of the last token (text), 0 for binary data.
    std::uint32_t Line() const { return isBinary_ ? 0 : text_.Line(); }
    // The file offset where the last token began (binary data), 0 for text.
    std::size_t Offset() const { return isBinary_ ? binary_.TokenOffset() : 0; }
    // Why the binary data could not be read further ("" when it could, and for text).
    const char* DataError() const { return isBinary_ ? binary_.Error() : ""; }
    // Floats of a binary float list in bulk (0 when the next value is not one).
    std::size_t TakeFloats(float* out, std::size_t max) { return isBinary_ ? binary_.TakeFloats(out, max) : 0; }
    // The next value when it is one of a binary integer list (false when it is not).
    bool TakeInteger(std::uint32_t* out)
    {
        if (!isBinary_) [[likely]]
            return false;
        return binary_.TakeInteger(out);
    }
    bool Binary() const { return isBinary_; }

private:
    Lexer text_;
    BinaryLexer binary_;
    bool isBinary_;
};

}  // namespace rm::xfile
