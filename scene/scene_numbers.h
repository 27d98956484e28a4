#pragma once
// Numbers as the scene writer puts them into the text.

#include <string>

// Six significant digits, always with a decimal point, trailing zeros kept, exponent form for
// very small or large values: 1 as "1.00000", 0.5 as "0.500000", 256 as "256.000",
// -7.37101e-09 as "-7.37101e-09". Independent of the C and C++ locales.
std::string SceneNumber(float value);

// The same format for a number of a custom record, whose fields the scene reader reads with
// room for 9 characters only: when six digits do not fit, as many as fit (at least one), so
// that the reader reads the value and every following field in step.
std::string SceneRecordNumber(float value);
