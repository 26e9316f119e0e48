// Number texts: a value with a fixed count of decimals, the locale's decimal
// mark and, when asked, its digit-group separator by its grouping.
#pragma once

#include <string>

#include "platform.h"

// Rounds half away from zero.
std::string FormatNumber(double value, int decimals, bool grouped, const plat::NumberMarks& marks);

// The same, appended to out: a caller that keeps out spares the allocation.
void AppendNumber(std::string& out, double value, int decimals, bool grouped,
                  const plat::NumberMarks& marks);

// With the locale's marks: "%0.Dn" when grouped, "%0.Df" otherwise.
std::string FormatNumber(double value, int decimals, bool grouped);

// A full stop as decimal mark and no grouping, whatever the locale.
std::string FormatFixed(double value, int decimals);

// A run of digits with separator between its groups, by grouping (as in
// plat::NumberMarks).
std::string GroupDigits(const std::string& digits, const std::string& grouping,
                        const std::string& separator);
