/*
 * Formats one diagnostic line (kind, module, line number, group and text) into a fixed buffer and
 * writes it to the debug output.
 */
#include "dxenum/dx_trace.h"

#include <algorithm>
#include <cstdio>

#include "platform/sys/trace.h"

namespace {

constexpr const char* kModule = "DXEnum";
constexpr const char* kGroup = "Def";  // the default diagnostics group

// Every line is composed here, from its start.
char TraceBuffer[256];

}  // namespace

void DXTrace(TDXTraceKind kind, int line, std::string_view text)
{
    const char* kindText = kind == TDXTraceKind::Warning ? "Warning" : "Trace";
    const int length = std::snprintf(TraceBuffer, sizeof TraceBuffer, "%s %s %d: [%s] %.*s\n\r", kindText, kModule,
                                     line, kGroup, static_cast<int>(text.size()), text.data());
    if (length < 0)
        return;
    // snprintf returns the full length even when it truncated, so the count is capped at the
    // buffer's 255 usable characters.
    const std::size_t written = std::min<std::size_t>(static_cast<std::size_t>(length), sizeof TraceBuffer - 1);
    OutputDebugString(std::string_view(TraceBuffer, written));
}
