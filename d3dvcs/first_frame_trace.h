#pragma once
// For start-up measurements of the game and the viewer: when the environment variable
// ZTARN_TRACE_FIRST_FRAME is set, the view writes one trace line, "first frame <seconds since
// the epoch>", when it first paints a picture in which something was drawn (the cube, the
// scene opened) into its window on the display. Nothing happens otherwise.

#include <string>

class TD3dView;

void TraceFirstFrame(TD3dView* view);

// The trace line for a first frame at the given time: six decimals after a '.', whatever the
// process locale.
std::string FirstFrameLine(double epochSeconds);
