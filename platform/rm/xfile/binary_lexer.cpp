/*
 * Decodes the X format's binary records from a byte buffer, one little-endian 16-bit token code at
 * a time, checking every payload's length against the bytes left before reading it. A list record
 * stores its kind and count in floatList_ and listLeft_ and yields its first value; the later
 * values come through Next, NextValue, TakeFloats or TakeInteger until listLeft_ reaches zero. A
 * failure keeps the first reason in error_ and moves pos_ to the end, so every later call gives an
 * Error token again.
 */
#include "platform/rm/xfile/binary_lexer.h"

#include "platform/rm/xfile/binary_tokens.h"

#include <algorithm>
#include <bit>

namespace rm::xfile {

static_assert(std::endian::native == std::endian::little, "list values are copied as they lie in the file");

Token BinaryLexer::Failed(const char* why)
{
    // error_ starts as "", so a non-empty string means a reason is already kept; later failures
    // never replace the first.
    if (!*error_)
        error_ = why;
    pos_ = size_;  // every later token is this error again
    // Clearing the list count stops Next and NextValue from handing out further list values after
    // a failure.
    listLeft_ = 0;
    Token t;
    t.kind = TokenKind::Error;
    t.line = 0;
    return t;
}

bool BinaryLexer::Counted(std::string_view* text)
{
    if (size_ - pos_ < 4)
        return false;
    const std::uint32_t length = Dword(pos_);
    // Written as a subtraction so that pos_ + 4 + length cannot overflow; the check above
    // guarantees size_ - pos_ >= 4. With 10 bytes left, a length of 7 fails since only 6 follow
    // the prefix.
    if (length > size_ - pos_ - 4)
        return false;
    *text = std::string_view(reinterpret_cast<const char*>(data_ + pos_ + 4), length);
    pos_ += 4 + std::size_t{length};
    return true;
}

Token BinaryLexer::Record()
{
    for (;;) {
        tokenStart_ = pos_;
        if (*error_)
            return Failed(error_);
        Token t;
        t.line = 0;
        if (pos_ >= size_)
            return t;  // End
        if (size_ - pos_ < 2)
            return Failed("truncated token");
        // The first byte is the low half of the code.
        const std::uint16_t token = static_cast<std::uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
        pos_ += 2;
        switch (token) {
        case binary::kName:
        case binary::kString:
            if (!Counted(&t.text))
                return Failed(token == binary::kName ? "name longer than the data left" : "string longer than the data left");
            t.kind = token == binary::kName ? TokenKind::Name : TokenKind::String;
            if (token == binary::kString && size_ - pos_ >= 2) {
                // The terminator, written as a token or as a DWORD (its upper WORD is 0).
                const std::uint16_t next = static_cast<std::uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
                if (next == binary::kSemicolon || next == binary::kComma) {
                    pos_ += 2;
                    if (size_ - pos_ >= 2 && data_[pos_] == 0 && data_[pos_ + 1] == 0)
                        pos_ += 2;
                }
            }
            return t;
        case binary::kInteger:
            if (size_ - pos_ < 4)
                return Failed("truncated integer");
            t.kind = TokenKind::Number;
            t.form = NumberForm::Integer;
            t.value = Dword(pos_);
            pos_ += 4;
            return t;
        case binary::kGuid: {
            if (size_ - pos_ < 16)
                return Failed("truncated GUID");
            static constexpr char kHex[] = "0123456789ABCDEF";
            // data1 (DWORD), data2 and data3 (WORDs) little-endian, then 8 bytes as they lie.
            const int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
            char* out = guid_;
            for (int i = 0; i < 16; ++i) {
                if (i == 4 || i == 6 || i == 8 || i == 10)
                    *out++ = '-';
                const unsigned char b = data_[pos_ + order[i]];
                *out++ = kHex[b >> 4];
                *out++ = kHex[b & 15];
            }
            pos_ += 16;
            t.kind = TokenKind::Guid;
            t.text = std::string_view(guid_, 36);
            return t;
        }
        case binary::kIntegerList:
        case binary::kFloatList: {
            if (size_ - pos_ < 4)
                return Failed("truncated list");
            // Held in 64 bits so that count * each cannot overflow: even 4294967295 * 8 fits.
            const std::uint64_t count = Dword(pos_);
            const std::size_t each = token == binary::kFloatList && doubles_ ? 8 : 4;
            if (count * each > size_ - pos_ - 4)
                return Failed("list longer than the data left");
            pos_ += 4;
            // An empty list yields no token; the loop reads the next record instead.
            if (count == 0)
                continue;
            floatList_ = token == binary::kFloatList;
            // ListValue decrements listLeft_ for the first value it returns here.
            listLeft_ = static_cast<std::uint32_t>(count);
            return ListValue();
        }
        case binary::kOpenBrace: t.kind = TokenKind::OpenBrace; return t;
        case binary::kCloseBrace: t.kind = TokenKind::CloseBrace; return t;
        case binary::kOpenBracket: t.kind = TokenKind::OpenBracket; return t;
        case binary::kCloseBracket: t.kind = TokenKind::CloseBracket; return t;
        case binary::kComma: t.kind = TokenKind::Comma; return t;
        case binary::kSemicolon: t.kind = TokenKind::Semicolon; return t;
        default:
            // Any other code is looked up as a template keyword; a code with no keyword text ends
            // the read.
            if (!*binary::KeywordText(token))
                return Failed("unknown token");
            t.kind = TokenKind::Name;
            t.text = binary::KeywordText(token);
            return t;
        }
    }
}

std::size_t BinaryLexer::TakeFloats(float* out, std::size_t max)
{
    if (!floatList_ || listLeft_ == 0)
        return 0;
    // The list's bytes were checked when its record was read, so any n up to listLeft_ is in
    // range.
    const std::size_t n = std::min<std::size_t>(listLeft_, max);
    tokenStart_ = pos_;
    // Doubles are narrowed to float one at a time; 4-byte floats are copied in bulk, which relies
    // on the little-endian assertion above.
    if (doubles_) {
        for (std::size_t i = 0; i < n; ++i) {
            double d;
            std::memcpy(&d, data_ + pos_ + 8 * i, 8);
            out[i] = static_cast<float>(d);
        }
        pos_ += 8 * n;
    } else {
        std::memcpy(out, data_ + pos_, 4 * n);
        pos_ += 4 * n;
    }
    listLeft_ -= static_cast<std::uint32_t>(n);
    return n;
}

}  // namespace rm::xfile
