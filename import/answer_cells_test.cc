#include "import/answer_cells.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace marlowen {
namespace {

// The answers takeAnswerCells finds in `line` (without its line feed) with
// codes A to D, or nothing when it refuses the line. The line lies at the
// very end of what may be read, so every look past it goes through a copy.
// Every way of gathering must find the same.
std::optional<std::string> take(const std::string& line, std::size_t count, char delimiter = ',') {
  const std::string held = line + '\n';
  const char* lineEnd = held.data() + line.size();
  std::optional<std::string> found[3];
  for (const CellGathering gathering : {CellGathering::widest, CellGathering::shuffled, CellGathering::basic}) {
    std::string out(count + 32, '?');
    if (takeAnswerCells(held.data(), lineEnd, held.data() + held.size(), count, delimiter, {'A', 'D'}, out.data(),
                        gathering)) {
      found[static_cast<int>(gathering)] = out.substr(0, count);
    }
  }
  EXPECT_EQ(found[0], found[2]) << line;
  EXPECT_EQ(found[1], found[2]) << line;
  return found[0];
}

// A run of cells long enough to cross several chunks of 16 and 32 bytes, with empty
// cells at every place, so that every way a chunk can be cut shows.
TEST(AnswerCells, CellsAreTakenWhereverTheChunksEnd) {
  const std::string answers = "ABCDDCBAABCDABCDDCBAABCDDCBAABCDBADCCDAB";
  for (std::size_t empty = 0; empty <= answers.size(); ++empty) {
    std::string line;
    std::string expected;
    for (std::size_t k = 0; k <= answers.size(); ++k) {
      if (k > 0) line += ',';
      const char answer = k == empty ? ' ' : answers[k < empty ? k : k - 1];
      if (answer != ' ') line += answer;
      expected += answer;
    }
    EXPECT_EQ(take(line, expected.size()), expected) << line;
    EXPECT_EQ(take(line, expected.size() - 1), std::nullopt) << line;
    EXPECT_EQ(take(line, expected.size() + 1), std::nullopt) << line;
  }
}

TEST(AnswerCells, LinesOfAnotherShapeAreRefused) {
  const struct {
    std::string line;
    std::size_t count;
    std::optional<std::string> answers;
  } cases[] = {
      {"A;B;;D", 4, "AB D"},
      {"", 1, " "},
      {";", 2, "  "},
      {"A,B,,D", 4, std::nullopt},       // the delimiter is the semicolon
      {"A;BC;D", 3, std::nullopt},       // a cell of two bytes
      {"A;B;E", 3, std::nullopt},        // a code not in the range
      {"A;B; ", 3, std::nullopt},        // a blank is no code
      {"A;B;C;D;A;B;C;DD", 8, std::nullopt},  // a cell of two bytes across a chunk's end
  };
  for (const auto& c : cases) EXPECT_EQ(take(c.line, c.count, ';'), c.answers) << c.line;
}

}  // namespace
}  // namespace marlowen
