#pragma once
// The token numbers of the X format's binary encoding: little-endian WORDs, some followed by a
// record (a name, a string, an integer, a GUID, a list of integers or of floats).

#include <cstdint>

namespace rm::xfile::binary {

enum Token : std::uint16_t {
    kName = 1,          // DWORD length, then the name's bytes
    kString = 2,        // DWORD length, the bytes, then a separator token
    kInteger = 3,       // one DWORD
    kGuid = 5,          // DWORD, WORD, WORD, 8 bytes
    kIntegerList = 6,   // DWORD count, then count DWORDs
    kFloatList = 7,     // DWORD count, then count floats of the header's float size
    kOpenBrace = 10,
    kCloseBrace = 11,
    kOpenParen = 12,
    kCloseParen = 13,
    kOpenBracket = 14,
    kCloseBracket = 15,
    kOpenAngle = 16,
    kCloseAngle = 17,
    kDot = 18,
    kComma = 19,
    kSemicolon = 20,
    kTemplate = 31,
    kWord = 40,         // the primitive types of template members, up to kArray
    kDword = 41,
    kFloat = 42,
    kDouble = 43,
    kChar = 44,
    kUchar = 45,
    kSword = 46,
    kSdword = 47,
    kVoid = 48,
    kLpstr = 49,
    kUnicode = 50,
    kCstring = 51,
    kArray = 52,
};

// The word a stand-alone token stands for in the text encoding ("" for none).
constexpr const char* KeywordText(std::uint16_t token)
{
    switch (token) {
    case kOpenParen: return "(";
    case kCloseParen: return ")";
    case kOpenAngle: return "<";
    case kCloseAngle: return ">";
    case kDot: return ".";
    case kTemplate: return "template";
    case kWord: return "WORD";
    case kDword: return "DWORD";
    case kFloat: return "FLOAT";
    case kDouble: return "DOUBLE";
    case kChar: return "CHAR";
    case kUchar: return "UCHAR";
    case kSword: return "SWORD";
    case kSdword: return "SDWORD";
    case kVoid: return "VOID";
    case kLpstr: return "STRING";
    case kUnicode: return "UNICODE";
    case kCstring: return "CSTRING";
    case kArray: return "array";
    default: return "";
    }
}

}  // namespace rm::xfile::binary
