#include "numfmt.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

std::string FormatNumber(double value, int decimals, bool grouped, const plat::NumberMarks& marks) {
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  double scaled = std::round(std::fabs(value) * scale);
  bool negative = value < 0 && scaled > 0;
  std::string digits;
  if (!(scaled < 1.8e19)) {
    digits = "0";  // out of range or not a number
  } else {
    uint64_t n = static_cast<uint64_t>(scaled);
    do {
      digits.insert(digits.begin(), static_cast<char>('0' + n % 10));
      n /= 10;
    } while (n > 0);
  }
  while (static_cast<int>(digits.size()) <= decimals) digits.insert(digits.begin(), '0');
  std::string whole = digits.substr(0, digits.size() - decimals);
  std::string out = grouped ? GroupDigits(whole, marks.grouping, marks.thousands) : whole;
  if (decimals > 0) out += marks.decimal + digits.substr(digits.size() - decimals);
  return negative ? "-" + out : out;
}

std::string FormatNumber(double value, int decimals, bool grouped) {
  return FormatNumber(value, decimals, grouped, plat::Sys().LocaleMarks());
}

std::string FormatFixed(double value, int decimals) {
  static const plat::NumberMarks plain{".", ""};
  return FormatNumber(value, decimals, false, plain);
}

namespace {

// The grouping byte that ends the groups: CHAR_MAX where char is signed (the
// locale data of the C library); bytes above it are negative sizes there, or
// CHAR_MAX where char is unsigned, and end the groups too.
const unsigned char kNoMoreGroups = 127;

}  // namespace

std::string GroupDigits(const std::string& digits, const std::string& grouping,
                        const std::string& separator) {
  std::string out = digits;
  if (separator.empty()) return out;
  // Separators go in from the right, so the places still to come keep their
  // positions.
  size_t cut = digits.size();
  size_t next = 0;
  size_t size = 0;
  for (;;) {
    if (next < grouping.size()) {
      const auto c = static_cast<unsigned char>(grouping[next++]);
      if (c >= kNoMoreGroups) break;
      if (c == 0) {
        next = grouping.size();  // the size before repeats
      } else {
        size = c;
      }
    }
    if (size == 0 || cut <= size) break;
    cut -= size;
    out.insert(cut, separator);
  }
  return out;
}

std::string GroupingOfList(const std::string& list) {
  std::string grouping;
  const char* p = list.c_str();
  for (;;) {
    char* end;
    const long size = std::strtol(p, &end, 10);
    if (end == p) break;
    if (size <= 0) return grouping;  // 0 repeats the size before it (none: no groups)
    grouping += static_cast<char>(size < kNoMoreGroups ? size : kNoMoreGroups - 1);
    if (*end != ';') break;
    p = end + 1;
  }
  // Without a final 0 the digits left of the last group stay in one run.
  if (!grouping.empty()) grouping += static_cast<char>(kNoMoreGroups);
  return grouping;
}
