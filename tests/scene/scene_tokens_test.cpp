// The scene reader's token rules: words and fields, cuts, blanks, comments, the text's end.
#include "scene/scene_fields.h"
#include "scene/scene_records.h"
#include "scene/scene_tokens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// One NextToken case. Size 0 passes a null buffer and leaves Token unchecked. Delimiter 0 reads a
// word that ends at a blank, while any other delimiter reads a field with its blanks dropped.
struct TokenCase {
    const char* Label;
    std::string Text;
    std::size_t Size;  // buffer size handed over (0: no buffer)
    char Delimiter;
    bool Found;
    std::string Token;  // buffer after the read
    std::string Rest;   // text left after the read
};

class NextTokenTest : public testing::TestWithParam<TokenCase> {};

// The buffer is prefilled with "untouched" to show whether NextToken writes to it at all. Rest is
// whatever lies between the cursor's Pos and End afterwards.
TEST_P(NextTokenTest, ReadsTokenAndLeavesRest)
{
    const TokenCase& c = GetParam();
    TSceneCursor cursor = SceneCursorOver(c.Text);
    char buffer[300];
    std::strcpy(buffer, "untouched");
    const bool found = NextToken(&cursor, c.Size ? buffer : nullptr, c.Size, c.Delimiter);
    EXPECT_EQ(found, c.Found);
    if (c.Size) {
        EXPECT_EQ(std::string(buffer), c.Token);
    }
    EXPECT_EQ(std::string(cursor.Pos, cursor.End), c.Rest);
}

// 300 characters, more than the 256-byte buffer of the NameFieldRoom255 case can hold.
const std::string kLongName(300, 'n');

// Worked cuts: with Size 10, "ABCDEFGHIJKLM" keeps nine characters, drops the tenth ('J') and
// resumes at "KLM". With Size 256, 300 n's keep 255, drop one and leave 44 before the '{'. A
// comment ('#' or '/') runs to the line end. When it runs to the text's end, the read reports
// false even though "ab" was already stored. A zero byte ends the text.
INSTANTIATE_TEST_SUITE_P(
    Rules, NextTokenTest,
    testing::Values(
        TokenCase{"WordEndsAtBlank", "  abc def", 10, 0, true, "abc", "def"},
        TokenCase{"WordCutAfterNineTenthDropped", "ABCDEFGHIJKLM", 10, 0, true, "ABCDEFGHI", "KLM"},
        TokenCase{"NineCharacterWordAtEnd", "ABCDEFGHI", 10, 0, true, "ABCDEFGHI", ""},
        TokenCase{"WordAtEndWithoutBlank", "abc", 10, 0, true, "abc", ""},
        TokenCase{"KeywordAgainstBraceIsOneWord", "YF_Light{\"F\";", 10, 0, true, "YF_Light{", "F\";"},
        TokenCase{"BraceIsNoWordDelimiter", "a{b c", 10, 0, true, "a{b", "c"},
        TokenCase{"FieldDropsBlanks", " a b\t\r\nc ;rest", 256, ';', true, "abc", "rest"},
        TokenCase{"FieldOfBlanksIsEmpty", "   ;x", 256, ';', true, "", "x"},
        TokenCase{"CommentInsideFieldGoesOnAfterLf", "\"Right#c}\nCamera\";x", 256, ';', true,
                  "\"RightCamera\"", "x"},
        TokenCase{"SlashStartsComment", "ab/c;\nd;e", 256, ';', true, "abd", "e"},
        TokenCase{"QuotesAreOrdinary_SemicolonInsideEnds", "\"a;b\";", 256, ';', true, "\"a", "b\";"},
        TokenCase{"NumberFieldCutAtNine", "12345678901;", 10, ';', true, "123456789", "1;"},
        TokenCase{"CutDropsDelimiterRightAfter", "123456789;next;", 10, ';', true, "123456789", "next;"},
        TokenCase{"NameFieldRoom255", kLongName + "{", 256, '{', true, std::string(255, 'n'),
                  std::string(44, 'n') + "{"},
        TokenCase{"FieldRunsToEndWithoutDelimiter", "abc", 256, ';', true, "abc", ""},
        TokenCase{"NoBufferSkipsWholeField", "x y z;after", 0, ';', true, "", "after"},
        TokenCase{"EmptyTextLeavesBuffer", "", 10, 0, false, "untouched", ""},
        TokenCase{"OnlyBlanksAndComments", "  # c1\n / c2\n\t", 10, 0, false, "", ""},
        TokenCase{"CommentToEndInsideWord", "ab/cd", 10, 0, false, "ab", ""},
        TokenCase{"ZeroByteEndsText", std::string("ab\0cd", 5), 10, 0, true, "ab", ""}),
    [](const testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.Label); });

// A null cursor and a default-constructed cursor both report that nothing was found.
TEST(NextTokenTest, NoCursorOrEndedCursorFindsNothing)
{
    EXPECT_FALSE(NextToken(nullptr, nullptr, 0, 0));
    TSceneCursor empty;
    EXPECT_FALSE(NextToken(&empty, nullptr, 0, ';'));
}

// ScanToken reports why reading stopped. "0123456789;" fills the 10-byte buffer with nine
// characters before the ';' is reached, giving BufferFull. In "a #}" the '}' sits inside a comment
// that runs to the text's end, so the result is NoText even though 'a' was read. With delimiter 0,
// the blank in "abc def" counts as the delimiter.
TEST(ScanTokenTest, TellsHowTheTokenEnded)
{
    struct Case {
        const char* Text;
        char Delimiter;
        TTokenStop Stop;
    } cases[] = {
        {"a;", ';', TTokenStop::Delimiter},    {"a", ';', TTokenStop::TextEnd},
        {"  ", ';', TTokenStop::NoText},       {"0123456789;", ';', TTokenStop::BufferFull},
        {"abc def", 0, TTokenStop::Delimiter}, {"a #}", '}', TTokenStop::NoText},
    };
    for (const Case& c : cases) {
        TSceneCursor cursor = SceneCursorOver(c.Text);
        char buffer[10];
        EXPECT_EQ(ScanToken(&cursor, buffer, sizeof buffer, c.Delimiter), c.Stop) << c.Text;
    }
}

// SkipBlock starts inside a block whose opening brace was already read and counts nesting. In
// "a{b}c}rest", {b} opens and closes one level and the second '}' ends the block, leaving "rest".
TEST(SkipBlockTest, StopsAfterTheClosingBrace)
{
    struct Case {
        const char* Text;
        const char* Rest;
    } cases[] = {
        {"a{b}c}rest", "rest"},
        {"x # } {\n}after", "after"},      // braces in comments do not count
        {"x / {\n}after", "after"},
        {"{{ never closed }", ""},          // the end of the text ends the block
        {"}", ""},
    };
    for (const Case& c : cases) {
        TSceneCursor cursor = SceneCursorOver(c.Text);
        SkipBlock(&cursor);
        EXPECT_EQ(std::string(cursor.Pos, cursor.End), c.Rest) << c.Text;
    }
}

// SceneInteger reads a leading integer, ignores what follows it, and gives 0 when there is none.
// SceneFloat overflows to infinity. SceneString drops the surrounding quotes.
TEST(SceneFieldsTest, ConvertsNumbersAndStrings)
{
    EXPECT_EQ(SceneInteger("1"), 1);
    EXPECT_EQ(SceneInteger("260x"), 260);
    EXPECT_EQ(SceneInteger("x1"), 0);
    EXPECT_EQ(SceneInteger(""), 0);
    EXPECT_EQ(SceneInteger("-3"), -3);
    EXPECT_FLOAT_EQ(SceneFloat("0.5"), 0.5f);
    EXPECT_FLOAT_EQ(SceneFloat("256.0"), 256.0f);
    EXPECT_FLOAT_EQ(SceneFloat("-7.37e-09"), -7.37e-09f);
    EXPECT_FLOAT_EQ(SceneFloat("abc"), 0.0f);
    EXPECT_TRUE(std::isinf(SceneFloat("1e99")));
    EXPECT_EQ(SceneString("\"Frame\""), "Frame");
    EXPECT_EQ(SceneString("\"\""), "");
    EXPECT_EQ(SceneString("x"), "");  // fewer than two characters: empty
    EXPECT_EQ(SceneString(""), "");
}

}  // namespace

// ---- FindRecord: the jumps over plain text find what reading word by word finds ------------

namespace {

// FindRecord read word by word, as it was before it learned to jump: the reference.
bool FindRecordWordByWord(TSceneCursor* cursor, const char* keyword)
{
    // A 10-byte word buffer gives the same nine-character cut as the tokenizer.
    // "123456789YF_Light" therefore reads as "123456789", drops 'Y', then reads "F_Light", and the
    // keyword is missed. "12345678YF_Light" likewise reads "12345678Y" and then "_Light".
    char word[10] = "";
    while (NextToken(cursor, word, sizeof word, 0)) {
        if (std::strcmp(word, "template") == 0) {
            // After "template", the reference skips to its '{' without keeping text, then
            // SkipBlock steps past the matching '}'. Keywords inside template bodies are therefore
            // never reported.
            NextToken(cursor, nullptr, 0, '{');
            SkipBlock(cursor);
        } else if (std::strcmp(word, keyword) == 0) {
            return true;
        }
    }
    return false;
}

// Every place FindRecord stops at over text, as offsets (and the end's, -1 when it ran out).
std::vector<long> Stops(const std::string& text, bool (*find)(TSceneCursor*, const char*))
{
    // Records each offset at which find succeeded, then the final position, or -1 when the cursor
    // reached the end.
    std::vector<long> stops;
    TSceneCursor cursor = SceneCursorOver(text);
    while (find(&cursor, "YF_Light"))
        stops.push_back(cursor.Pos - text.data());
    stops.push_back(cursor.AtEnd() ? -1 : cursor.Pos - text.data());
    return stops;
}

}  // namespace

TEST(FindRecordTest, StopsWhereReadingWordByWordStops)
{
    // Pieces that meet every rule of the tokenizer: words cut at nine characters, comments
    // inside and between words, templates, the keyword alone, glued, cut and split by comments.
    const std::vector<std::string> pieces = {
        "YF_Light ", "YF_Light", "\n", " ", "\t", "1.000000;2.000000;,", "123456789YF_Light ", "12345678YF_Light ",
        "xYF_Light ", "YF_Lig#c\nht ", "YF_#c\n  Light ", "template T { <ab> YF_Light } ", "template", "{", "}",
        "// YF_Light\n", "#\n", "/", "YF_LightY ", "tem/x\nplate { } ", "0;", "YF_Light\r\n", "Frame a {", std::string("\0x", 2)};
    // A fixed seed makes every round's text the same on every run, so a failure can be reproduced.
    std::mt19937 random(35);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Between 0 and 39 pieces, so the empty text is among the inputs.
        const int count = static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i)
            text += pieces[random() % pieces.size()];
        SCOPED_TRACE(text);
        // Both functions must agree on every stop and on where they end.
        EXPECT_EQ(Stops(text, FindRecord), Stops(text, FindRecordWordByWord));
    }
    // Long plain stretches, where the jumps happen, with the keyword far in.
    std::string longText;
    // 300000 numeric pieces with no keyword. Every seventh one is the longer form with a comma and
    // a newline.
    for (int i = 0; i < 300000; ++i)
        longText += (i % 7 == 0) ? "0.125;-1.5;,\n" : "42;";
    // Adds one plain record, a keyword inside a template whose keyword is split by a comment
    // (which must not count), and a final keyword at the text's end with no blank after it.
    const std::string withRecord = longText + " YF_Light { } " + longText + "tem#\nplate { YF_Light } YF_Light";
    EXPECT_EQ(Stops(withRecord, FindRecord), Stops(withRecord, FindRecordWordByWord));
    // With no keyword, the only entry is the end marker -1.
    EXPECT_EQ(Stops(longText, FindRecord), std::vector<long>{-1});
}
