/*
 * Checks only that one of the display variables is set and non-empty; an empty value counts as
 * unset.
 */
#include "platform/ui/display_check.h"

#include <cstdlib>

namespace {

bool EnvironmentSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

} // namespace

bool DisplayConfigured()
{
    return EnvironmentSet("DISPLAY") || EnvironmentSet("WAYLAND_DISPLAY")
        || EnvironmentSet("QT_QPA_PLATFORM");
}
