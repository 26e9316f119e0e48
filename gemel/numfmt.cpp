#include "numfmt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Calls onCut with each place, counted from the left of a run of count
// digits, before which the grouping puts a separator: the rightmost first,
// so that separators inserted in that order leave the places to come where
// they are. None for a run of 0 or 1 digits.
template <typename TOnCut>
void ForEachGroupCut(size_t count, const std::string& grouping, TOnCut onCut) {
  size_t cut = count;
  size_t next = 0;
  size_t size = 0;
  for (;;) {
    if (next < grouping.size()) {
      const auto c = static_cast<unsigned char>(grouping[next++]);
      if (c >= plat::kNoMoreGroups) break;
      if (c == 0) {
        next = grouping.size();  // the size before repeats
      } else {
        size = c;
      }
    }
    if (size == 0 || cut <= size) break;
    cut -= size;
    onCut(cut);
  }
}

}  // namespace

void AppendNumber(std::string& out, double value, int decimals, bool grouped,
                  const plat::NumberMarks& marks) {
  if (decimals < 0) decimals = 0;
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  double scaled = std::round(std::fabs(value) * scale);
  bool negative = value < 0 && scaled > 0;
  // The digits of the scaled value, most significant first, in the last
  // places of digits; out of range or not a number counts as 0.
  char digits[24];
  size_t count = 0;
  uint64_t n = scaled < 1.8e19 ? static_cast<uint64_t>(scaled) : 0;
  do {
    digits[sizeof digits - ++count] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  const char* first = digits + sizeof digits - count;
  // With zeros in front, there are at least decimals + 1 digits: the whole
  // part is never empty.
  const size_t places = static_cast<size_t>(decimals);
  const size_t total = count > places ? count : places + 1;
  const size_t zeros = total - count;
  auto digitAt = [&](size_t k) { return k < zeros ? '0' : first[k - zeros]; };
  const size_t whole = total - places;
  size_t cuts[24];  // a whole part has at most 20 digits
  size_t cutCount = 0;
  if (grouped && !marks.thousands.empty()) {
    ForEachGroupCut(whole, marks.grouping, [&](size_t cut) { cuts[cutCount++] = cut; });
  }
  const std::string& thousands = marks.thousands;
  const std::string& decimal = marks.decimal;
  // Written in place: the text grows once.
  const size_t start = out.size();
  out.resize(start + (negative ? 1 : 0) + whole + cutCount * thousands.size() +
             (places > 0 ? decimal.size() + places : 0));
  char* p = out.data() + start;
  if (negative) *p++ = '-';
  size_t nextCut = cutCount;  // the cuts run from the right: the leftmost is last
  for (size_t k = 0; k < whole; ++k) {
    if (nextCut > 0 && cuts[nextCut - 1] == k) {
      p = std::copy(thousands.begin(), thousands.end(), p);
      --nextCut;
    }
    *p++ = digitAt(k);
  }
  if (places > 0) {
    p = std::copy(decimal.begin(), decimal.end(), p);
    for (size_t k = whole; k < total; ++k) *p++ = digitAt(k);
  }
}

std::string FormatNumber(double value, int decimals, bool grouped, const plat::NumberMarks& marks) {
  std::string out;
  AppendNumber(out, value, decimals, grouped, marks);
  return out;
}

std::string FormatNumber(double value, int decimals, bool grouped) {
  return FormatNumber(value, decimals, grouped, plat::Sys().LocaleMarks());
}

std::string FormatFixed(double value, int decimals) {
  static const plat::NumberMarks plain{".", ""};
  return FormatNumber(value, decimals, false, plain);
}

std::string GroupDigits(const std::string& digits, const std::string& grouping,
                        const std::string& separator) {
  std::string out = digits;
  if (separator.empty()) return out;
  ForEachGroupCut(digits.size(), grouping, [&](size_t cut) { out.insert(cut, separator); });
  return out;
}
