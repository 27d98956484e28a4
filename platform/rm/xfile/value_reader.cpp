/*
 * Implements the reader's case-blind identifier comparison and its out-of-line rules for strings
 * and object structure. Each rule draws tokens through Take or TakeValue and reports a fault
 * through Fail, which keeps only the first one.
 */
#include "platform/rm/xfile/value_reader.h"

#include <strings.h>

namespace rm::xfile {

bool SameIdentifier(std::string_view a, std::string_view b)
{
    // The sizes are compared first, so strncasecmp reads exactly the views' bytes and needs no
    // terminating NUL.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool ValueReader::ReadString(std::string* text)
{
    Token t = TakeValue();
    if (t.kind != TokenKind::String)
        return Fail("string expected");
    text->assign(t.text);
    return true;
}

bool ValueReader::OpenObject(std::string_view* name)
{
    *name = {};
    Token t = Take();
    // A Number token is taken as a name too, so names that the lexer reads as digits are still
    // accepted.
    if (t.kind == TokenKind::Name || t.kind == TokenKind::Number) {
        *name = t.text;
        t = Take();
    }
    if (t.kind != TokenKind::OpenBrace)
        return Fail("'{' expected");
    // An instance GUID is only peeked and dropped, so the next value is left untouched when there
    // is none.
    if (Peek().kind == TokenKind::Guid)
        Take();
    return true;
}

bool ValueReader::SkipBody()
{
    // The depth starts at 1 because the caller has already taken the opening "{"; nested braces
    // raise and lower it.
    std::size_t depth = 1;
    while (depth > 0) {
        Token t = Take();
        switch (t.kind) {
        case TokenKind::OpenBrace: ++depth; break;
        case TokenKind::CloseBrace: --depth; break;
        case TokenKind::End: return Fail("'}' missing at the end of the text");
        case TokenKind::Error: return Fail("unterminated string or GUID");
        default: break;
        }
    }
    return true;
}

bool ValueReader::ReadReference(std::string_view* name)
{
    *name = {};
    Token t = Take();
    if (t.kind == TokenKind::Name || t.kind == TokenKind::Number) {
        *name = t.text;
        t = Take();
    }
    // The GUID may follow a name or stand alone, which covers both reference forms.
    if (t.kind == TokenKind::Guid)
        t = Take();
    if (t.kind != TokenKind::CloseBrace)
        return Fail("malformed reference");
    return true;
}

}  // namespace rm::xfile
