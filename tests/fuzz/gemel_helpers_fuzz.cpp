// Fuzzes gemel's display and naming helpers on arbitrary texts: Shorten (and
// its folding on a full name with either separator), SizeText in two sets of
// number marks, and PartnerName under arbitrary run paths. The input is NUL-
// separated: the name, Path1, Path2, Dir2; byte 0 of the name part of the
// input holds the maximum length and the depth.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fileclas.h"
#include "gemel_harness.h"
#include "platform.h"
#include "treelist.h"

namespace {

size_t count(const std::string& text, char c) {
  size_t n = 0;
  for (char x : text) n += x == c;
  return n;
}

// The folding keeps the file part whole and marks what it left out; each
// fold grows the text by at most two characters, the collapse by four.
void checkFold(const std::string& full, int32_t maximum, char sep) {
  const std::string shown = ShortenFull(full, maximum, sep);
  if (maximum >= static_cast<int32_t>(full.size())) {
    GFUZZ_CHECK(shown == full);
    return;
  }
  size_t cut = full.size();
  auto isDelim = [sep](char c) { return c == sep || (sep == '\\' && c == ':'); };
  while (cut > 0 && !isDelim(full[cut - 1])) --cut;
  const std::string file = full.substr(cut);
  GFUZZ_CHECK(shown.size() >= file.size());
  GFUZZ_CHECK(shown.compare(shown.size() - file.size(), file.size(), file) == 0);
  GFUZZ_CHECK(shown.size() <= full.size() + 2 * count(full, sep) + 4);
  if (shown != full) GFUZZ_CHECK(shown.find("..") != std::string::npos);
  // A directory part that fits is never touched.
  if (static_cast<int64_t>(cut) <= int64_t{maximum} - static_cast<int64_t>(file.size()))
    GFUZZ_CHECK(shown == full);
}

// The number of a SizeText: digits grouped by three with the thousands mark,
// then (for MB) the decimal mark and one digit, then the unit.
double parseSize(const std::string& text, const plat::NumberMarks& marks, std::string& unit) {
  size_t blank = text.rfind(' ');
  GFUZZ_CHECK(blank != std::string::npos);
  unit = text.substr(blank + 1);
  std::string number = text.substr(0, blank);
  bool negative = !number.empty() && number[0] == '-';
  if (negative) number.erase(0, 1);
  std::string whole = number;
  std::string fraction;
  if (unit == "MB") {
    size_t mark = number.rfind(marks.decimal);
    GFUZZ_CHECK(mark != std::string::npos && mark + marks.decimal.size() + 1 == number.size());
    whole = number.substr(0, mark);
    fraction = number.substr(mark + marks.decimal.size());
  }
  std::string digits;
  size_t group = 0;  // digits since the last mark
  for (size_t i = 0; i < whole.size();) {
    if (!marks.thousands.empty() &&
        whole.compare(i, marks.thousands.size(), marks.thousands) == 0) {
      GFUZZ_CHECK(i > 0 && (digits.size() <= 3 || group == 3));
      group = 0;
      i += marks.thousands.size();
      continue;
    }
    GFUZZ_CHECK(whole[i] >= '0' && whole[i] <= '9');
    digits += whole[i++];
    ++group;
  }
  GFUZZ_CHECK(!digits.empty() && (digits.size() == 1 || digits[0] != '0'));
  if (!marks.thousands.empty()) {
    // Exactly the groups of three from the right.
    size_t marksSeen = (whole.size() - digits.size()) / marks.thousands.size();
    GFUZZ_CHECK(marksSeen == (digits.size() - 1) / 3);
    GFUZZ_CHECK(group == 3 || digits.size() <= 3);
  }
  for (char c : fraction) GFUZZ_CHECK(c >= '0' && c <= '9');
  double value = std::strtod((digits + (fraction.empty() ? "" : "." + fraction)).c_str(), nullptr);
  return negative ? -value : value;
}

void checkSize(int64_t bytes, const plat::NumberMarks& marks) {
  std::string unit;
  const double value = parseSize(SizeText(bytes, marks), marks, unit);
  const double b = static_cast<double>(bytes);
  const double slack = std::fabs(b) * 1e-15;  // doubles hold 53 bits of a 64-bit count
  if (bytes < 1024) {
    GFUZZ_CHECK(unit == "B" && std::fabs(value - b) <= slack + 1);
  } else if (bytes < 1024000) {
    GFUZZ_CHECK(unit == "KB" && std::fabs(value - b / 1024) <= 0.5 + 1e-9);
  } else {
    GFUZZ_CHECK(unit == "MB" && std::fabs(value - b / 1048576) <= 0.05 + slack + 1e-9);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gfuzz::setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return gfuzz::REFUSED;
  int64_t bytes = 0;
  memcpy(&bytes, data, sizeof bytes);
  const uint8_t control = data[8];
  data += 9;
  size -= 9;
  std::vector<std::string> parts;
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    size_t end = input.find('\0', start);
    if (end == std::string::npos) end = input.size();
    parts.push_back(start <= input.size() ? input.substr(start, end - start) : std::string());
    start = end + 1;
  }

  static const plat::NumberMarks english{".", ","};
  static const plat::NumberMarks german{",", "."};
  static const plat::NumberMarks plain{".", ""};
  checkSize(bytes, english);
  checkSize(bytes, german);
  checkSize(bytes, plain);
  checkSize(bytes % 4096000, english);  // the borders of the units

  const std::string& name = parts[0];
  const int32_t maximum = static_cast<int32_t>(control & 0x7F) - 8;
  checkFold(name, maximum, '\\');
  checkFold(name, maximum, '/');
  const std::string shown = Shorten(name, maximum);
  if (name == "<nofile>")
    GFUZZ_CHECK(shown == name);
  else
    GFUZZ_CHECK(shown == ShortenFull(plat::Sys().FullPath(name), maximum, plat::Sys().Form().Sep));

  // The partner of an entry: Path2 for the entry that is Path1 itself, else
  // Dir2 followed by the entry less its first PathDepth separator-ended pieces.
  TRunPaths paths;
  paths.Path1 = parts[1];
  paths.Path2 = parts[2];
  paths.Dir2 = parts[3];
  paths.PathDepth = control >> 5;
  const std::string partner = paths.PartnerName(name);
  if (SamePath(name, paths.Path1)) {
    GFUZZ_CHECK(partner == paths.Path2);
    return 0;
  }
  GFUZZ_CHECK(partner.compare(0, paths.Dir2.size(), paths.Dir2) == 0);
  const std::string rest = partner.substr(paths.Dir2.size());
  GFUZZ_CHECK(rest.size() <= name.size());
  GFUZZ_CHECK(name.compare(name.size() - rest.size(), rest.size(), rest) == 0);
  const std::string dropped = name.substr(0, name.size() - rest.size());
  const size_t seps = count(dropped, plat::Sys().Form().Sep);
  if (dropped.empty()) {
    GFUZZ_CHECK(paths.PathDepth == 0 ||
                count(name, plat::Sys().Form().Sep) < static_cast<size_t>(paths.PathDepth));
  } else {
    GFUZZ_CHECK(seps == static_cast<size_t>(paths.PathDepth) &&
                dropped.back() == plat::Sys().Form().Sep);
  }
  return 0;
}
