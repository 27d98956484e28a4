/*
 * Splits X-format text into tokens using one byte-class table built at compile time. Next and
 * NextValue both skip blanks and comments, counting newlines into the line number, and then
 * TokenHere reads one token at the current position. NextValue also swallows separators and counts
 * them. Strings and GUIDs run to their closing character; everything else is a run of word
 * characters whose first character decides between number and name.
 */
#include "platform/rm/xfile/lexer.h"

#include <array>

namespace rm::xfile {

namespace {

// A slash is a word character unless two of them start a comment.
enum CharClass : std::uint8_t { kWord, kBlank, kPunct, kOther, kSlash };

constexpr std::array<std::uint8_t, 256> MakeClasses()
{
    std::array<std::uint8_t, 256> c{};
    for (auto& v : c)
        v = kWord;
    for (unsigned char b : std::string_view(" \t\r\n\f\v", 6))
        c[b] = kBlank;
    // NUL is blank; the other control characters below 32 become kOther and lex as errors, while
    // bytes from 127 up stay word characters.
    c[0] = kBlank;
    for (unsigned char p : std::string_view("{}[];,\"<>#", 10))
        c[p] = kPunct;
    for (int i = 1; i < 32; ++i)
        if (c[i] == kWord)
            c[i] = kOther;
    c['/'] = kSlash;
    return c;
}

constexpr std::array<std::uint8_t, 256> kClass = MakeClasses();

bool StartsNumber(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.'; }

}  // namespace

void Lexer::SkipBlanksAndComments()
{
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (kClass[static_cast<unsigned char>(c)] == kBlank) {
            if (c == '\n')
                ++line_;
            ++pos_;
        } else if (CommentAt(pos_)) {
            // Stops on the newline without taking it, so the blank branch counts it.
            while (pos_ < text_.size() && text_[pos_] != '\n')
                ++pos_;
        } else {
            return;
        }
    }
}

bool Lexer::CommentAt(std::size_t pos) const
{
    // pos must be inside the text.
    return text_[pos] == '#' || (text_[pos] == '/' && pos + 1 < text_.size() && text_[pos + 1] == '/');
}

Token Lexer::NextValue(std::size_t* separators)
{
    for (;;) {
        SkipBlanksAndComments();
        if (pos_ >= text_.size() || (text_[pos_] != ';' && text_[pos_] != ','))
            return TokenHere();
        ++pos_;
        // After 1 in "1 ;, 2", both separators are passed, separators grows by 2, and the token
        // returned is 2.
        ++*separators;
    }
}

Token Lexer::Next()
{
    SkipBlanksAndComments();
    return TokenHere();
}

Token Lexer::TokenHere()
{
    Token t;
    t.line = line_;
    if (pos_ >= text_.size())
        return t;
    const char c = text_[pos_];
    auto single = [&](TokenKind kind) {
        t.kind = kind;
        t.text = text_.substr(pos_++, 1);
        return t;
    };
    // Strings and GUIDs may span lines yet keep their starting line; with no escapes, the first
    // closing character ends them.
    auto delimited = [&](char close, TokenKind kind) {
        const std::size_t start = ++pos_;
        while (pos_ < text_.size() && text_[pos_] != close) {
            if (text_[pos_] == '\n')
                ++line_;
            ++pos_;
        }
        if (pos_ >= text_.size()) {
            t.kind = TokenKind::Error;
            return t;
        }
        t.kind = kind;
        t.text = text_.substr(start, pos_ - start);
        ++pos_;
        return t;
    };
    switch (c) {
    case '{': return single(TokenKind::OpenBrace);
    case '}': return single(TokenKind::CloseBrace);
    case '[': return single(TokenKind::OpenBracket);
    case ']': return single(TokenKind::CloseBracket);
    case ';': return single(TokenKind::Semicolon);
    case ',': return single(TokenKind::Comma);
    case '"': return delimited('"', TokenKind::String);
    case '<': return delimited('>', TokenKind::Guid);
    default: break;
    }
    if (kClass[static_cast<unsigned char>(c)] != kWord && c != '/') {  // here a slash starts no comment
        t.kind = TokenKind::Error;
        t.text = text_.substr(pos_, 1);
        return t;
    }
    const std::size_t start = pos_;
    while (pos_ < text_.size()) {
        const std::uint8_t kind = kClass[static_cast<unsigned char>(text_[pos_])];
        if (kind != kWord && (kind != kSlash || CommentAt(pos_)))
            break;
        ++pos_;
    }
    t.text = text_.substr(start, pos_ - start);
    // Only the first character decides: "-x" and "..." are Numbers, while "x2" is a Name.
    t.kind = StartsNumber(c) ? TokenKind::Number : TokenKind::Name;
    return t;
}

}  // namespace rm::xfile
