// The benchmark program's sanitizer settings, the same as the test programs'.
#include "tests/support/sanitizer_defaults.h"
