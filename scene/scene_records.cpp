#include "scene/scene_records.h"

#include "scene/rm_ref.h"
#include "scene/scene_reader.h"

#include "platform/rm/interface/xfile_encoding.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// How far ahead FindRecord looks for a place where a record could start, at most.
constexpr std::size_t kLookAhead = 1 << 20;

// The first place of needle starting in [from, before), the match allowed to run on to end;
// before when none.
const char* FindWord(const char* from, const char* before, const char* end, const char* needle)
{
    const std::size_t length = std::strlen(needle);
    while (from < before) {
        const void* hit = std::memchr(from, needle[0], static_cast<std::size_t>(before - from));
        if (!hit)
            return before;
        const char* at = static_cast<const char*>(hit);
        if (static_cast<std::size_t>(end - at) >= length && std::memcmp(at, needle, length) == 0)
            return at;
        from = at + 1;
    }
    return before;
}

// The first place in [from, before) where the tokenizer could see something other than plain
// words: a comment's start, or "template" or keyword written out; before when none.
const char* FirstSpecial(const char* from, const char* before, const char* end, const char* keyword)
{
    for (char c : {'/', '#'})
        if (const void* hit = std::memchr(from, c, static_cast<std::size_t>(before - from)))
            before = static_cast<const char*>(hit);
    before = FindWord(from, before, end, "template");
    return FindWord(from, before, end, keyword);
}

// Just after the last blank in [from, before), or from when there is none.
const char* AfterLastBlank(const char* from, const char* before)
{
    const char* after = from;
    for (char c : {' ', '\t', '\r', '\n'})
        if (const void* hit = memrchr(from, c, static_cast<std::size_t>(before - from)))
            after = std::max(after, static_cast<const char*>(hit) + 1);
    return after;
}

}  // namespace

bool FindRecord(TSceneCursor* cursor, const char* keyword)
{
    // Words are read one by one only near a place where a comment starts or "template" or the
    // keyword is written out. Elsewhere the text is plain words between blanks, and just after
    // any blank the tokenizer stands between words: the reading can jump to the last blank
    // before such a place and finds the same words from there as from the start.
    char word[10] = "";
    const char* lookAgainAt = cursor->Pos;
    for (;;) {
        if (cursor->Pos && cursor->Pos >= lookAgainAt && !cursor->AtEnd()) {
            const char* windowEnd = cursor->Pos + std::min<std::size_t>(kLookAhead, cursor->End - cursor->Pos);
            const char* special = FirstSpecial(cursor->Pos, windowEnd, cursor->End, keyword);
            if (special == cursor->End) {
                cursor->Pos = cursor->End;
                return false;
            }
            cursor->Pos = AfterLastBlank(cursor->Pos, special);
            lookAgainAt = special + 1;
        }
        if (!NextToken(cursor, word, sizeof word, 0))
            return false;
        if (std::strcmp(word, "template") == 0) {
            NextToken(cursor, nullptr, 0, '{');
            SkipBlock(cursor);
        } else if (std::strcmp(word, keyword) == 0) {
            return true;
        }
    }
}

HRESULT ReadAdditionalData(std::string_view text)
{
    TRmRef<IDirect3DRM> rm;
    try {
        LastLoadResult = Direct3DRMCreate(rm.Put());
        if (SUCCEEDED(LastLoadResult) && rm) {
            const TSceneCursor start = SceneCursorOver(text);
            ReadLightRecords(rm.Get(), start);
            if (SUCCEEDED(LastLoadResult))
                ReadWrapRecords(rm.Get(), start);
        } else if (SUCCEEDED(LastLoadResult)) {
            LastLoadResult = D3DRMERR_BADOBJECT;  // "success" without an object: nothing to look up with
        }
    } catch (...) {
        // Only allocations can throw here (out of memory); what was done before stays.
        LastLoadResult = D3DRMERR_BADFILE;
    }
    return LastLoadResult;
}

HRESULT ReadFileRecords(std::string_view bytes)
{
    switch (rm::XFileEncodingOf(bytes)) {
    case rm::XFileEncoding::Text:
        return ReadAdditionalData(bytes);
    case rm::XFileEncoding::CompressedText: {
        std::string text;
        if (!rm::XFileText(bytes, &text))
            return LastLoadResult = D3DRMERR_BADFILE;
        return ReadAdditionalData(text);
    }
    case rm::XFileEncoding::Unknown:
        return LastLoadResult = D3DRMERR_BADFILE;
    default:
        return LastLoadResult = S_OK;
    }
}
