#pragma once
// Reading X-format data below the level of its objects: tokens, the values of an object
// (numbers, counts, indexes, strings; the separators between them skipped) and its structure
// (an object's opening, references, children, a body skipped whole). The tokens come from text
// or binary data alike (token_source.h). The first failure is kept, with its line (text) or
// byte offset (binary), in the parse result. The parser (parser.cpp) reads the objects on top.

#include "platform/rm/interface/types.h"
#include "platform/rm/xfile/token_source.h"
#include "platform/rm/xfile/load_report_state.h"
#include "platform/rm/xfile/number_text.h"
#include "platform/rm/xfile/parser.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rm::xfile {

// Whether two identifiers are the same without regard to case.
bool SameIdentifier(std::string_view a, std::string_view b);

class ValueReader {
protected:
    ValueReader(std::string_view text, ParseResult* result, const BodyEncoding& encoding = {})
        : result_(result), lexer_(text, encoding), textSize_(text.size())
    {
    }

    // ---- tokens ----
    Token Take()
    {
        if (peeked_) {
            peeked_ = false;
            return peek_;
        }
        if (!Counted(1))
            return Token{TokenKind::Error, {}, lexer_.Line()};
        return lexer_.Next();
    }
    // Counts tokens read: false once the load's watcher has stopped the load, so that every
    // later token is an error and every rule fails at once with the reason GoOn set.
    bool Counted(std::size_t tokens)
    {
        if (untilProgress_ > tokens) {
            untilProgress_ -= tokens;
            return true;
        }
        return GoOn();
    }
    // Asks the load's watcher whether to go on.
    bool GoOn()
    {
        untilProgress_ = kLoadProgressTokens;
        if (!cancelled_ && !ReportLoadProgress(textSize_ - Remaining(), textSize_)) {
            cancelled_ = true;
            result_->error = kLoadCancelledReason;
            result_->errorLine = lexer_.Line();
            result_->errorOffset = lexer_.Offset();
        }
        if (cancelled_)
            untilProgress_ = 1;
        return !cancelled_;
    }
    const Token& Peek()
    {
        if (!peeked_) {
            peek_ = lexer_.Next();
            peeked_ = true;
        }
        return peek_;
    }
    // The next token that is not a separator.
    // Inlined into every reader of a value: the text path's cost per value.
    [[gnu::always_inline]] Token TakeValue()
    {
        if (peeked_) {
            Token t = Take();
            if (t.kind != TokenKind::Semicolon && t.kind != TokenKind::Comma)
                return t;
        }
        std::size_t separators = 0;
        Token t = lexer_.NextValue(&separators);
        if (!Counted(separators + 1))
            return Token{TokenKind::Error, {}, lexer_.Line()};
        return t;
    }
    // Keeps the first failure; a fault of the binary data itself is told rather than what it
    // made its reader miss.
    bool Fail(const char* why)
    {
        if (result_->error.empty()) {
            result_->error = *lexer_.DataError() ? lexer_.DataError() : why;
            result_->errorLine = lexer_.Line();
            result_->errorOffset = lexer_.Offset();
        }
        return false;
    }
    std::size_t Remaining() const { return lexer_.Remaining(); }

    // ---- values (the hot ones inline, below) ----
    // The next value when it is an unsigned integer of 1 to 10 digits.
    bool ReadDigits(std::uint64_t* value)
    {
        std::uint32_t listed;
        if (!peeked_ && lexer_.TakeInteger(&listed)) {  // binary integer lists: no token made
            *value = listed;
            return Counted(1);
        }
        Token t = TakeValue();
        if (t.kind != TokenKind::Number)
            return false;
        if (t.form == NumberForm::Integer) {
            *value = static_cast<std::uint64_t>(t.value);
            return true;
        }
        return t.form == NumberForm::Text && ParseDigits(t.text, value);
    }
    // A finite number.
    bool ReadFloat(D3DVALUE* value) { return ReadNumber(value, true); }
    // A number that may be infinite or not a number (what the caller makes of it is its own).
    bool ReadAnyFloat(D3DVALUE* value) { return ReadNumber(value, false); }
    // count numbers into values: finite ones only when finiteOnly. Binary float lists are
    // copied in bulk.
    bool ReadFloats(D3DVALUE* values, std::size_t count, bool finiteOnly);
    bool ReadCount(DWORD* count, std::size_t valuesPerItem);
    bool ReadIndex(DWORD* index, std::size_t limit);
    bool ReadString(std::string* text);

    // ---- structure ----
    // After an identifier: the optional name, "{" and the optional instance GUID.
    bool OpenObject(std::string_view* name);
    // After "{": everything up to the matching "}".
    bool SkipBody();
    // After "{": the name referred to and the closing "}".
    bool ReadReference(std::string_view* name);
    // The children of an object up to its "}": each child object is handed to onObject
    // (identifier, name) and each reference to onReference (name); both return false to fail.
    template <class OnObject, class OnReference>
    bool Children(OnObject onObject, OnReference onReference);

    ParseResult* result_;

private:
    TokenSource lexer_;
    Token peek_;
    bool peeked_ = false;
    std::size_t textSize_;
    bool ReadNumber(D3DVALUE* value, bool finiteOnly);

    std::size_t untilProgress_ = kLoadProgressTokens;  // tokens until the watcher is asked again
    bool cancelled_ = false;
};

inline bool ValueReader::ReadNumber(D3DVALUE* value, bool finiteOnly)
{
    Token t = TakeValue();
    if (t.kind != TokenKind::Number)
        return Fail("number expected");
    float v = 0;
    if (t.form != NumberForm::Text) {
        v = static_cast<float>(t.value);
    } else {
        std::string_view s = t.text;
        if (!s.empty() && s[0] == '+')
            s.remove_prefix(1);
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec == std::errc::result_out_of_range && end == s.data() + s.size())
            v = HUGE_VALF;
        else if (ec != std::errc() || end != s.data() + s.size())
            return Fail("malformed number");
    }
    if (finiteOnly && !std::isfinite(v))
        return Fail("number out of range");
    *value = v;
    return true;
}

inline bool ValueReader::ReadFloats(D3DVALUE* values, std::size_t count, bool finiteOnly)
{
    while (count > 0) {
        const std::size_t n = peeked_ ? 0 : lexer_.TakeFloats(values, count);
        if (n == 0) {
            if (!ReadNumber(values, finiteOnly))
                return false;
            ++values;
            --count;
            continue;
        }
        if (!Counted(n))
            return Fail("number expected");
        if (finiteOnly) {
            bool finite = true;
            for (std::size_t i = 0; i < n; ++i)
                finite &= std::isfinite(values[i]);
            if (!finite)
                return Fail("number out of range");
        }
        values += n;
        count -= n;
    }
    return true;
}

// A count of items of valuesPerItem numbers each: every number takes at least one byte of
// the text that follows, so a larger count cannot be right and allocates nothing.
inline bool ValueReader::ReadCount(DWORD* count, std::size_t valuesPerItem)
{
    std::uint64_t v = 0;
    if (!ReadDigits(&v))
        return Fail("count expected");
    if (v > 0xFFFFFFFull || v * valuesPerItem > Remaining())
        return Fail("count larger than the data that follows");
    *count = static_cast<DWORD>(v);
    return true;
}

inline bool ValueReader::ReadIndex(DWORD* index, std::size_t limit)
{
    std::uint64_t v = 0;
    if (!ReadDigits(&v))
        return Fail("index expected");
    if (v >= limit)
        return Fail("index out of range");
    *index = static_cast<DWORD>(v);
    return true;
}

template <class OnObject, class OnReference>
bool ValueReader::Children(OnObject onObject, OnReference onReference)
{
    for (;;) {
        Token t = TakeValue();
        switch (t.kind) {
        case TokenKind::CloseBrace:
            return true;
        case TokenKind::OpenBrace: {
            std::string_view name;
            if (!ReadReference(&name) || !onReference(name))
                return false;
            break;
        }
        case TokenKind::Name: {
            std::string_view name;
            if (!OpenObject(&name) || !onObject(t.text, name))
                return false;
            break;
        }
        case TokenKind::End:
            return Fail("'}' missing at the end of the text");
        default:
            return Fail("unexpected data in an object");
        }
    }
}

}  // namespace rm::xfile
