#pragma once
// The render states the options dialog offers, each with its legal values, and the
// "name=number" entries its choosers, its composed list and the saved file share.

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "platform/rm/d3d_types.h"

// One state of the table: its entry ("D3DRENDERSTATE_CULLMODE=22") and its value entries
// ("D3DCULL_NONE=1", ...); a name may carry "(def)" to mark the default value.
struct TRenderStateChoice {
    QString Item;
    QStringList Values;
};

// The four states in the order they are offered.
const std::vector<TRenderStateChoice>& RenderStateTable();

// Everything before the first "=" (the whole text when there is none).
QString EntryName(const QString& entry);
// Everything after the first "=" (empty when there is none).
QString EntryValue(const QString& entry);
// The first entry whose name equals name regardless of case; -1 if none.
int IndexOfEntryName(const QStringList& entries, const QString& name);
// The value of that first entry; empty if none.
QString EntryValueOf(const QStringList& entries, const QString& name);

// A line of the composed list: state name "=" value number.
QString RenderStateLine(const QString& stateName, const QString& value);

// Adds a state to the composed list: a new line at the end, or the state's line given the
// new value in place; an empty value removes the state's line. An empty name changes nothing.
void SetRenderStateLine(QStringList& lines, const QString& stateName, const QString& value);

struct TRenderStateCommand {
    D3DRENDERSTATETYPE State;
    DWORD Value;
};

// The state number (from the table, by the line's name) and the value of a composed line;
// nothing for a state not in the table or a value that is not a number.
std::optional<TRenderStateCommand> ParseRenderStateLine(const QString& line);
