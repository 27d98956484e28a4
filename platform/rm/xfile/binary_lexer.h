#pragma once
// Tokens of the X format's binary encoding, handed out as the text lexer hands out its tokens:
// names, strings, GUIDs (as their text), punctuation, template keywords (as Name tokens with
// their word) and numbers. A list record becomes one Number token per value, so that whatever
// reads text reads binary data unchanged; TakeFloats hands out a float list's values in bulk.
// Records are checked against the bytes left before they are read: a truncated record or an
// unknown token gives an Error token, and Error() says why and where.

#include "platform/rm/xfile/lexer.h"

#include <cstring>

namespace rm::xfile {

class BinaryLexer {
public:
    // data: the bytes after the 16-byte header; doubles: floats are 8 bytes, not 4;
    // base: the offset of data in the file, for the offsets of reasons.
    BinaryLexer(std::string_view data, bool doubles, std::size_t base)
        : data_(reinterpret_cast<const unsigned char*>(data.data())), size_(data.size()), doubles_(doubles),
          base_(base)
    {
    }

    Token Next()
    {
        if (listLeft_ > 0)
            return ListValue();
        return Record();
    }
    // The next token that is not a separator; adds those passed over to separators.
    Token NextValue(std::size_t* separators)
    {
        if (listLeft_ > 0)
            return ListValue();
        for (;;) {
            Token t = Record();
            if (t.kind != TokenKind::Semicolon && t.kind != TokenKind::Comma)
                return t;
            ++*separators;
            if (listLeft_ > 0)
                return ListValue();
        }
    }
    // Up to max values of the float list being read, as floats; how many were taken.
    std::size_t TakeFloats(float* out, std::size_t max);
    // The next value when it is one of an integer list (false when it is not).
    bool TakeInteger(std::uint32_t* out)
    {
        if (floatList_ || listLeft_ == 0)
            return false;
        --listLeft_;
        tokenStart_ = pos_;
        *out = Dword(pos_);
        pos_ += 4;
        return true;
    }
    std::size_t Remaining() const { return size_ - pos_; }
    // The file offset where the last token began.
    std::size_t TokenOffset() const { return base_ + tokenStart_; }
    // Why the last Error token was given ("" when none was).
    const char* Error() const { return error_; }

private:
    Token ListValue()
    {
        --listLeft_;
        tokenStart_ = pos_;
        Token t;
        t.kind = TokenKind::Number;
        t.line = 0;
        if (!floatList_) {
            t.form = NumberForm::Integer;
            t.value = Dword(pos_);
            pos_ += 4;
        } else if (doubles_) {
            double d;
            std::memcpy(&d, data_ + pos_, 8);
            t.form = NumberForm::Real;
            t.value = d;
            pos_ += 8;
        } else {
            float f;
            std::memcpy(&f, data_ + pos_, 4);
            t.form = NumberForm::Real;
            t.value = f;
            pos_ += 4;
        }
        return t;
    }
    std::uint32_t Dword(std::size_t at) const
    {
        return static_cast<std::uint32_t>(data_[at]) | static_cast<std::uint32_t>(data_[at + 1]) << 8 |
               static_cast<std::uint32_t>(data_[at + 2]) << 16 | static_cast<std::uint32_t>(data_[at + 3]) << 24;
    }
    Token Record();
    Token Failed(const char* why);
    // The length-prefixed bytes of a name or string record after its token.
    bool Counted(std::string_view* text);

    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::size_t tokenStart_ = 0;
    bool doubles_;
    bool floatList_ = false;
    std::uint32_t listLeft_ = 0;  // values of the current list not yet handed out
    std::size_t base_;
    const char* error_ = "";
    char guid_[37] = {};
};

}  // namespace rm::xfile
