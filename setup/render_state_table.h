#pragma once
// The render states the options dialog offers, each with its legal values, and the reading of
// a composed line. Entries and lines are "name=number" texts (name_values.h).

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "platform/rm/interface/d3d_types.h"

// One state of the table: its entry ("D3DRENDERSTATE_CULLMODE=22") and its value entries
// ("D3DCULL_NONE=1", ...); a name may carry "(def)" to mark the default value.
struct TRenderStateChoice {
    QString Item;
    QStringList Values;
};

// The four states in the order they are offered.
const std::vector<TRenderStateChoice>& RenderStateTable();

struct TRenderStateCommand {
    D3DRENDERSTATETYPE State;
    DWORD Value;
};

// The state number (from the table, by the line's name) and the value of a composed line;
// nothing for a state not in the table or a value that is not a number.
std::optional<TRenderStateCommand> ParseRenderStateLine(const QString& line);
