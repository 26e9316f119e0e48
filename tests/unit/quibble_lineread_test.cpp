// Line input: line ends, NUL bytes, over-long lines, /E, keys and binary chunks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quibble_engine_helpers.h"

using namespace engine_test;

namespace {

struct Line {
  std::string text;
  std::string key;
  uint32_t lineNum;
};

// Reads every line of the bytes into buffA (one slot, reused) and returns
// them; the most characters cut from one line go to *longestCut.
std::vector<Line> readAll(const std::string& bytes, int64_t* longestCut = nullptr) {
  std::vector<Line> lines;
  int64_t cut = 0;
  openWith(&buffA, "lines.txt", bytes);
  for (;;) {
    LineRead got = readLine(&buffA);
    if (got.longestCut > cut) cut = got.longestCut;
    if (!got.got) break;
    const LineRecord* r = buffA.slots[0];
    lines.push_back({textOf(r), keyOf(r), r->lineNum});
    buffA.used = 0;
  }
  EXPECT_EQ(buffA.atEof, 1);
  LineRead after = readLine(&buffA);
  EXPECT_FALSE(after.got);
  EXPECT_EQ(after.longestCut, 0);
  closeBuffer(&buffA);
  if (longestCut != nullptr) *longestCut = cut;
  return lines;
}

std::vector<std::string> textsOf(const std::vector<Line>& lines) {
  std::vector<std::string> texts;
  for (const Line& l : lines) texts.push_back(l.text);
  return texts;
}

using Texts = std::vector<std::string>;

TEST(LineInput, LineEndsAndTrailingWhiteSpace) {
  useOptions();
  makeWindows();
  struct {
    std::string bytes;
    Texts texts;
  } cases[] = {
      {"a\nb\n", {"a", "b"}},                       // no empty line after the last line feed
      {"a\r\nb\r\n", {"a", "b"}},                   // carriage returns are trimmed away
      {"a\nlast", {"a", "last"}},                   // a last line without a line feed
      {"x \t\v\f\r\n   \n\n", {"x", "", ""}},       // white space only: empty lines
      {" lead  in\tside \n", {" lead  in\tside"}},  // only trailing white space goes
      {"", {}},
      {"\n", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(textsOf(readAll(c.bytes)), c.texts) << c.bytes;
}

TEST(LineInput, NulBytesAreOrdinaryCharacters) {
  useOptions("", 10);
  makeWindows();
  int64_t cut = -1;
  std::vector<Line> lines = readAll(std::string("a\0b \n\0\n12345\0"
                                                "7890\n",
                                                18),
                                    &cut);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, std::string("a\0b", 3));
  EXPECT_EQ(lines[1].text, std::string("\0", 1));
  EXPECT_EQ(lines[2].text, std::string("12345\0"
                                       "7890",
                                       10));
  EXPECT_EQ(cut, 0);
  // Eleven bytes with a NUL among them are over-long like any other eleven bytes.
  lines = readAll(std::string("\0"
                              "1234567890\nnext\n",
                              17),
                  &cut);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, std::string("\0"
                                       "123456789",
                                       10));
  EXPECT_EQ(lines[1].text, "next");
  EXPECT_EQ(cut, 1);
}

TEST(LineInput, OverLongLinesAreCutAtTheWidth) {
  struct {
    std::string line;
    std::string text;
    int chopped;  // 0: whole
    bool last;    // the line ends the file
  } cases[] = {
      {"0123456789\n", "0123456789", 0, false},
      {"0123456789A\n", "0123456789", 1, false},
      {"0123456789ABCDEFGHIJKLMNO\n", "0123456789", 15, false},
      {"0123456789\r\n", "0123456789", 1, false},  // the carriage return is the cut character
      {"0123456789AB", "0123456789", 2, true},
      {"0123456789", "0123456789", 0, true},
      {"012345678   \n", "012345678", 2, false},  // cut, then trimmed
  };
  for (const auto& c : cases) {
    useOptions("", 10);
    makeWindows();
    int64_t cut = -1;
    std::vector<Line> lines = readAll("first\n" + c.line + (c.last ? "" : "after\n"), &cut);
    ASSERT_EQ(lines.size(), c.last ? 2u : 3u) << c.line;
    EXPECT_EQ(lines[1].text, c.text) << c.line;
    EXPECT_EQ(lines[1].lineNum, 2u);
    if (!c.last) {
      EXPECT_EQ(lines[2].text, "after") << c.line;
    }
    EXPECT_EQ(cut, c.chopped) << c.line;
  }
}

TEST(LineInput, LongestCutOfOneCall) {
  // A call that passes over empty lines (/E) gives the longest cut of all the
  // lines it read, the one it ends at the end of the file included.
  useOptions("E", 10);
  makeWindows();
  openWith(
      &buffA, "cuts.txt",
      std::string(14, ' ') + "\n" + std::string(30, ' ') + "\nx\n" + std::string(20, ' ') + "\n");
  LineRead got = readLine(&buffA);
  EXPECT_TRUE(got.got);
  EXPECT_EQ(got.longestCut, 20);
  EXPECT_EQ(textOf(buffA.slots[0]), "x");
  got = readLine(&buffA);
  EXPECT_FALSE(got.got);
  EXPECT_EQ(got.longestCut, 10);
  closeBuffer(&buffA);
}

TEST(LineInput, LinesAcrossReadBlocks) {
  // Lines far longer than the reader's block, cut and whole.
  useOptions("", 300000);
  makeWindows();
  std::string big(200000, 'q');
  std::string huge(700000, 'h');
  int64_t cut = -1;
  std::vector<Line> lines = readAll(big + "\n" + huge + "\nz", &cut);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, big);
  EXPECT_EQ(lines[1].text, huge.substr(0, 300000));
  EXPECT_EQ(lines[2].text, "z");
  EXPECT_EQ(cut, 400000);
}

TEST(LineInput, EmptyLinesSkippedButCounted) {
  useOptions("E");
  makeWindows();
  std::vector<Line> lines = readAll("1\n2\n3\n4\n\n  \t\n7\n\n");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[4].text, "7");
  EXPECT_EQ(lines[4].lineNum, 7u);
  openWith(&buffA, "e.txt", "x\n\n\n");
  EXPECT_TRUE(readLine(&buffA).got);
  EXPECT_FALSE(readLine(&buffA).got);
  EXPECT_EQ(buffA.linesRead, 3u);
  closeBuffer(&buffA);
}

TEST(LineInput, KeysUnderCollapseAndIgnoreCase) {
  struct {
    const char* switches;
    std::string line;
    std::string text;
    std::string key;
  } cases[] = {
      {"B", "  a \t b\v\fc\n", "  a \t b\v\fc", " a b c"},
      {"B", "\tabc\n", "\tabc", " abc"},
      {"I", "Hello WORLD [@Z]\n", "Hello WORLD [@Z]", "hello world [@z]"},
      {"I", "\xC4\xE4\x80Q\n", "\xC4\xE4\x80Q", "\xC4\xE4\x80q"},  // only A to Z fold
      {"BI", "A  B\n", "A  B", "a b"},
      {"BM", "a   b\n", "a b", "a b"},  // over the text: the text shows the key
      {"IM", "ABC\n", "abc", "abc"},
      {"", "As  Is\n", "As  Is", "As  Is"},
  };
  for (const auto& c : cases) {
    useOptions(c.switches);
    makeWindows();
    std::vector<Line> lines = readAll(c.line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, c.text) << c.switches;
    EXPECT_EQ(lines[0].key, c.key) << c.switches;
  }
}

TEST(LineInput, BinaryChunks) {
  useOptions("R", 16);
  makeWindows();
  std::string bytes(40, '\0');
  for (int i = 0; i < 40; ++i) bytes[i] = static_cast<char>(i * 7);
  std::vector<Line> chunks = readAll(bytes);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].text, bytes.substr(0, 16));
  EXPECT_EQ(chunks[1].text, bytes.substr(16, 16));
  EXPECT_EQ(chunks[2].text, bytes.substr(32));
  EXPECT_EQ(chunks[2].lineNum, 3u);
  // Line feeds and carriage returns are data, nothing is trimmed.
  chunks = readAll("ab\r\n  \n");
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0].text, "ab\r\n  \n");
}

TEST(LineInput, BinaryChunksIgnoringCase) {
  useOptions("RI", 4);
  makeWindows();
  std::vector<Line> chunks = readAll("ABcD\tXy");
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[0].key, "abcd");
  EXPECT_EQ(chunks[0].text, "ABcD");
  EXPECT_EQ(chunks[1].key, "\txy");
}

TEST(LineInput, ReadErrorEndsTheProgram) {
  // Reading the memory of the process at offset 0 fails on Linux, whose /proc
  // lists it as a regular file; elsewhere there is no such file to read.
  const char* unreadable = "/proc/self/mem";
  for (const char* switches : {"", "R"}) {
    useOptions(switches);
    makeWindows();
    openBuffer(&buffA, unreadable);
    if (buffA.file == noFile) GTEST_SKIP() << "no file here fails to read";
    EXPECT_EXIT(readLine(&buffA), testing::ExitedWithCode(254),
                "quibble failure: read error in /proc/self/mem");
    closeBuffer(&buffA);
  }
}

}  // namespace
