// The offered render states and the reading of the composed list's lines.
#include <gtest/gtest.h>

#include "setup/render_state_table.h"

namespace {

TEST(RenderStateTable, StatesAndValuesInOfferedOrder)
{
    const auto& table = RenderStateTable();
    // Four states are offered, each with its values in display order and the default marked inside
    // the text.
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0].Item, "D3DRENDERSTATE_CULLMODE=22");
    EXPECT_EQ(table[0].Values, (QStringList{"D3DCULL_NONE=1", "D3DCULL_CW=2", "D3DCULL_CCW(def)=3"}));
    EXPECT_EQ(table[1].Item, "D3DRENDERSTATE_ZENABLE=7");
    EXPECT_EQ(table[1].Values, (QStringList{"TRUE=1", "FALSE(def)=0"}));
    EXPECT_EQ(table[2].Item, "D3DRENDERSTATE_ZWRITEENABLE=14");
    EXPECT_EQ(table[2].Values, (QStringList{"TRUE(def)=1", "FALSE=0"}));
    EXPECT_EQ(table[3].Item, "D3DRENDERSTATE_ZFUNC=23");
    EXPECT_EQ(table[3].Values,
              (QStringList{"D3DCMP_NEVER=1", "D3DCMP_LESS=2", "D3DCMP_EQUAL=3", "D3DCMP_LESSEQUAL(def)=4",
                           "D3DCMP_GREATER=5", "D3DCMP_NOTEQUAL=6", "D3DCMP_GREATEREQUAL=7", "D3DCMP_ALWAYS=8"}));
}

TEST(RenderStateTable, LinesParseIntoStateAndValueNumbers)
{
    struct Case {
        const char* line;
        // An empty optional means the line is rejected; otherwise the pair is the state number and
        // the value.
        std::optional<std::pair<int, DWORD>> command;
    } cases[] = {
        {"D3DRENDERSTATE_CULLMODE=1", std::pair{22, 1u}},
        {"D3DRENDERSTATE_ZFUNC=8", std::pair{23, 8u}},
        {"d3drenderstate_zwriteenable=0", std::pair{14, 0u}},
        {"D3DRENDERSTATE_ZENABLE=", std::nullopt},
        {"D3DRENDERSTATE_ZENABLE=x", std::nullopt},
        {"D3DRENDERSTATE_FOGENABLE=1", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseRenderStateLine(c.line);
        // This check is fatal so that command is never dereferenced when it is empty.
        ASSERT_EQ(parsed.has_value(), c.command.has_value()) << c.line;
        if (parsed) {
            EXPECT_EQ(parsed->State, c.command->first) << c.line;
            EXPECT_EQ(parsed->Value, c.command->second) << c.line;
        }
    }
}

}  // namespace
