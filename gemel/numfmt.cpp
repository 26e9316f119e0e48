#include "numfmt.h"

#include <cmath>
#include <cstdint>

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
  std::string out;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (grouped && i > 0 && (whole.size() - i) % 3 == 0) out += marks.thousands;
    out += whole[i];
  }
  if (decimals > 0) out += marks.decimal + digits.substr(digits.size() - decimals);
  return negative ? "-" + out : out;
}

std::string FormatNumber(double value, int decimals, bool grouped) {
  return FormatNumber(value, decimals, grouped, plat::LocaleMarks());
}

std::string FormatFixed(double value, int decimals) {
  static const plat::NumberMarks plain{".", ""};
  return FormatNumber(value, decimals, false, plain);
}
