#pragma once
// Broken invariants of the toolkit's geometric routines: a call that is expected never to fail
// did. The routine skips the item at hand and goes on; the event is written as one trace line
// "Trace <module> <line>: [Def] Assertion failed: <assertion>\n\r".

#include <string>

std::string InvariantTraceLine(const char* module, int line, const char* assertion);
void TraceBrokenInvariant(const char* module, int line, const char* assertion);
