// Number texts: a value with a fixed count of decimals, the locale's decimal
// mark and, when asked, its digit-group separator every three digits.
#pragma once

#include <string>

#include "platform.h"

// Rounds half away from zero.
std::string FormatNumber(double value, int decimals, bool grouped, const plat::NumberMarks& marks);

// With the locale's marks: "%0.Dn" when grouped, "%0.Df" otherwise.
std::string FormatNumber(double value, int decimals, bool grouped);

// A full stop as decimal mark and no grouping, whatever the locale.
std::string FormatFixed(double value, int decimals);
