#include "setup/render_state_table.h"

const std::vector<TRenderStateChoice>& RenderStateTable()
{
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

QString EntryName(const QString& entry)
{
    const qsizetype eq = entry.indexOf(QLatin1Char('='));
    return eq < 0 ? entry : entry.left(eq);
}

QString EntryValue(const QString& entry)
{
    const qsizetype eq = entry.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : entry.mid(eq + 1);
}

int IndexOfEntryName(const QStringList& entries, const QString& name)
{
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (EntryName(entries[i]).compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

QString EntryValueOf(const QStringList& entries, const QString& name)
{
    const int i = IndexOfEntryName(entries, name);
    return i < 0 ? QString() : EntryValue(entries[i]);
}

QString RenderStateLine(const QString& stateName, const QString& value)
{
    return stateName + QLatin1Char('=') + value;
}

void SetRenderStateLine(QStringList& lines, const QString& stateName, const QString& value)
{
    if (stateName.isEmpty())
        return;
    const int i = IndexOfEntryName(lines, stateName);
    if (value.isEmpty()) {
        if (i >= 0)
            lines.removeAt(i);
    } else if (i < 0) {
        lines << RenderStateLine(stateName, value);
    } else {
        lines[i] = RenderStateLine(stateName, value);
    }
}

std::optional<TRenderStateCommand> ParseRenderStateLine(const QString& line)
{
    QStringList states;
    for (const TRenderStateChoice& choice : RenderStateTable())
        states << choice.Item;
    bool stateOk = false, valueOk = false;
    const uint state = EntryValueOf(states, EntryName(line)).toUInt(&stateOk);
    const uint value = EntryValue(line).toUInt(&valueOk);
    if (!stateOk || !valueOk)
        return std::nullopt;
    return TRenderStateCommand{static_cast<D3DRENDERSTATETYPE>(state), static_cast<DWORD>(value)};
}
