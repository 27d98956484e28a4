/*
 * Builds the trace line of a broken invariant and hands it to the debugger output through
 * OutputDebugString.
 */
#include "rmkit/invariant_trace.h"

#include "platform/sys/trace.h"

std::string InvariantTraceLine(const char* module, int line, const char* assertion)
{
    return std::string("Trace ") + module + " " + std::to_string(line) + ": [Def] Assertion failed: " + assertion +
           "\n\r";
}

void TraceBrokenInvariant(const char* module, int line, const char* assertion)
{
    OutputDebugString(InvariantTraceLine(module, line, assertion));
}
