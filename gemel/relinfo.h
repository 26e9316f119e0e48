// The release stamp of the program.
#pragma once

#include <string>

// The stamp as year.monthday, such as 2002.0304.
std::string ReleaseText();
