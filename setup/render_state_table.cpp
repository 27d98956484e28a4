/*
 * Holds the fixed table of offered render states with their legal values, and turns a composed
 * "name=number" line into a state number and a value by looking the line's name up in that table.
 */
#include "setup/render_state_table.h"

#include "platform/ui/name_values.h"

const std::vector<TRenderStateChoice>& RenderStateTable()
{
    // Built once, on the first call, and shared by reference by every later call, including each
    // ParseRenderStateLine.
    static const std::vector<TRenderStateChoice> table{
        {QStringLiteral("D3DRENDERSTATE_CULLMODE=22"),
         {QStringLiteral("D3DCULL_NONE=1"), QStringLiteral("D3DCULL_CW=2"), QStringLiteral("D3DCULL_CCW(def)=3")}},
        {QStringLiteral("D3DRENDERSTATE_ZENABLE=7"), {QStringLiteral("TRUE=1"), QStringLiteral("FALSE(def)=0")}},
        {QStringLiteral("D3DRENDERSTATE_ZWRITEENABLE=14"), {QStringLiteral("TRUE(def)=1"), QStringLiteral("FALSE=0")}},
        {QStringLiteral("D3DRENDERSTATE_ZFUNC=23"),
         {QStringLiteral("D3DCMP_NEVER=1"), QStringLiteral("D3DCMP_LESS=2"), QStringLiteral("D3DCMP_EQUAL=3"),
          QStringLiteral("D3DCMP_LESSEQUAL(def)=4"), QStringLiteral("D3DCMP_GREATER=5"),
          QStringLiteral("D3DCMP_NOTEQUAL=6"), QStringLiteral("D3DCMP_GREATEREQUAL=7"),
          QStringLiteral("D3DCMP_ALWAYS=8")}},
    };
    return table;
}

std::optional<TRenderStateCommand> ParseRenderStateLine(const QString& line)
{
    QStringList states;
    for (const TRenderStateChoice& choice : RenderStateTable())
        states << choice.Item;
    bool stateOk = false, valueOk = false;
    // The state number comes from the table entry, not from the line. For example,
    // "D3DRENDERSTATE_ZENABLE=1" gives state 7 from the table entry "D3DRENDERSTATE_ZENABLE=7",
    // and value 1 from the line itself.
    const uint state = ValueOfName(states, NameOf(line)).toUInt(&stateOk);
    const uint value = ValueOf(line).toUInt(&valueOk);
    // Both parts must parse as unsigned numbers, or the line yields nothing.
    if (!stateOk || !valueOk)
        return std::nullopt;
    return TRenderStateCommand{static_cast<D3DRENDERSTATETYPE>(state), static_cast<DWORD>(value)};
}
