#pragma once
// The enumeration module's diagnostic lines on the debug-output channel:
// "<kind> DXEnum <line>: [Def] <text>\n\r", composed in one shared 256-character buffer.

#include <string_view>

enum class TDXTraceKind { Trace, Warning };

// Writes one diagnostic line; a line longer than 255 characters is cut there.
void DXTrace(TDXTraceKind kind, int line, std::string_view text);
