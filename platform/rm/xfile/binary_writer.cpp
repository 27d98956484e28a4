/*
 * Turns X-format text into the binary encoding in one pass. TextToBinary rewrites the header,
 * lexes the body and hands each token to a BinaryOut. BinaryOut appends tokens and records to
 * bytes, but it gathers consecutive numbers of one kind into a pending list. That list is written
 * as one integer or float list record when anything else arrives. Two locals track template
 * declarations, inside which keywords, array sizes and separators become tokens of their own.
 */
#include "platform/rm/xfile/binary_writer.h"

#include "platform/rm/xfile/binary_tokens.h"
#include "platform/rm/xfile/lexer.h"
#include "platform/rm/xfile/number_text.h"
#include "platform/sys/guid.h"
#include "platform/sys/joined_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace rm::xfile {

namespace {

constexpr std::size_t kHeaderSize = 16;

class BinaryOut {
public:
    explicit BinaryOut(bool doubles) : doubles_(doubles) {}

    std::string bytes;

    void Word(std::uint16_t v) { Le(v, 2); }
    void Dword(std::uint32_t v) { Le(v, 4); }
    // Flushing first keeps source order: a pending number list is written before the token that
    // ended its run.
    void Token(std::uint16_t token)
    {
        Flush();
        Word(token);
    }
    void Text(std::uint16_t token, std::string_view text)
    {
        Token(token);
        Dword(static_cast<std::uint32_t>(text.size()));
        bytes.append(text);
    }
    void Integer(std::uint32_t v)
    {
        Start(binary::kIntegerList);
        list_.append(reinterpret_cast<const char*>(&v), 4);
    }
    void Float(std::string_view text)
    {
        Start(binary::kFloatList);
        // from_chars takes no leading plus sign, so it is dropped; a minus sign is read as usual.
        if (!text.empty() && text[0] == '+')
            text.remove_prefix(1);
        double d = 0;
        float f = 0;
        const auto r = doubles_ ? std::from_chars(text.data(), text.data() + text.size(), d)
                                : std::from_chars(text.data(), text.data() + text.size(), f);
        if (r.ptr != text.data() + text.size() || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range))
            throw std::invalid_argument("malformed number");
        if (r.ec == std::errc::result_out_of_range)  // as the text reader takes it: not finite
            d = f = HUGE_VALF;
        if (doubles_)
            list_.append(reinterpret_cast<const char*>(&d), 8);
        else
            list_.append(reinterpret_cast<const char*>(&f), 4);
    }
    void Flush()
    {
        if (listCount_ == 0)
            return;
        Word(listToken_);
        Dword(listCount_);
        bytes.append(list_);
        list_.clear();
        listCount_ = 0;
    }

private:
    void Le(std::uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            bytes.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
    }
    // A number of the other kind ends the run. For example, 1, 2 and then 3.5 give an integer list
    // of count 2, then a float list of count 1 that stays pending until the next token or the
    // final Flush.
    void Start(std::uint16_t token)
    {
        if (listCount_ > 0 && listToken_ != token)
            Flush();
        listToken_ = token;
        ++listCount_;
    }

    bool doubles_;
    // listToken_ and listCount_ describe the run gathered in list_; a count of 0 means nothing is
    // pending.
    std::uint16_t listToken_ = 0;
    std::uint32_t listCount_ = 0;
    std::string list_;
};

// Digits only: a count, an index or a DWORD. A negative number is never one, and is a float.
bool IsInteger(std::string_view text)
{
    // A digit string above 32 bits fails here, and such a number is written as a float.
    std::uint64_t v = 0;
    return ParseDigits(text, &v) && v <= 0xFFFFFFFFu;
}

std::uint16_t KeywordToken(std::string_view word)
{
    for (std::uint16_t t = binary::kWord; t <= binary::kArray; ++t)
        if (word == binary::KeywordText(t))
            return t;
    return 0;
}

}  // namespace

std::string TextToBinary(std::string_view textFile, bool doubles)
{
    BinaryOut out(doubles);
    // The header keeps the input's first eight bytes; the lexer starts at byte 16, or at the end
    // of a shorter input.
    out.bytes.append(textFile.substr(0, 8)).append("bin ").append(doubles ? "0064" : "0032");
    Lexer lexer(textFile.substr(std::min(textFile.size(), kHeaderSize)));
    bool templateNamed = false;   // after "template", before its "{"
    int templateDepth = 0;        // inside a template declaration: its brace depth
    for (;;) {
        const Token t = lexer.Next();
        // This is taken before the token is handled, so the brace that opens a template counts as
        // outside it and the brace that closes it counts as inside.
        const bool inTemplate = templateDepth > 0;
        switch (t.kind) {
        case TokenKind::End:
            out.Flush();
            return std::move(out.bytes);
        case TokenKind::Error:
            throw std::invalid_argument("text that does not lex");
        case TokenKind::Name:
            if (!inTemplate && t.text == "template") {
                out.Token(binary::kTemplate);
                templateNamed = true;
            } else if (const std::uint16_t keyword = inTemplate ? KeywordToken(t.text) : 0) {
                out.Token(keyword);
            } else {
                out.Text(binary::kName, t.text);
            }
            break;
        case TokenKind::Number:
            if (t.text == "...") {
                for (int i = 0; i < 3; ++i)
                    out.Token(binary::kDot);
            } else if (inTemplate) {
                // Inside a template a number is an array size, written as its own integer record
                // and never joined to a list.
                std::uint64_t v = 0;
                if (!ParseDigits(t.text, &v))
                    throw std::invalid_argument("array size not a number");
                out.Token(binary::kInteger);
                out.Dword(static_cast<std::uint32_t>(v));
            } else if (IsInteger(t.text)) {
                std::uint64_t v = 0;
                ParseDigits(t.text, &v);
                out.Integer(static_cast<std::uint32_t>(v));
            } else {
                out.Float(t.text);
            }
            break;
        case TokenKind::String:
            out.Text(binary::kString, t.text);
            out.Word(binary::kSemicolon);
            break;
        case TokenKind::Guid: {
            const auto guid = StringToGuid(JoinedText({"{", t.text, "}"}));
            if (!guid)
                throw std::invalid_argument("malformed GUID");
            out.Token(binary::kGuid);
            out.Dword(guid->Data1);
            out.Word(guid->Data2);
            out.Word(guid->Data3);
            out.bytes.append(reinterpret_cast<const char*>(guid->Data4.data()), 8);
            break;
        }
        case TokenKind::OpenBrace:
            out.Token(binary::kOpenBrace);
            // The first brace after template, and every brace within a declaration, deepens the
            // count, so a declaration ends when its own closing brace brings the depth back to 0.
            if (templateNamed || inTemplate)
                ++templateDepth;
            templateNamed = false;
            break;
        case TokenKind::CloseBrace:
            out.Token(binary::kCloseBrace);
            if (inTemplate)
                --templateDepth;
            break;
        case TokenKind::OpenBracket: out.Token(binary::kOpenBracket); break;
        case TokenKind::CloseBracket: out.Token(binary::kCloseBracket); break;
        case TokenKind::Semicolon:
        case TokenKind::Comma:
            // Outside templates, separators are dropped, since list records carry their own
            // counts.
            if (inTemplate)
                out.Token(t.kind == TokenKind::Semicolon ? binary::kSemicolon : binary::kComma);
            break;
        }
    }
}

}  // namespace rm::xfile
