#include "import/line_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace marlowen {
namespace {

// Memory stays bounded: a line longer than the limit (its line end included)
// ends the reading with an error at its number, in blocks of any size; the
// last line needs no line end to fit.
TEST(LineReader, ALineLongerThanTheLimitIsRefused) {
  constexpr std::size_t limit = 32;
  const std::string fits(limit - 1, 'x');
  const std::string tooLong(limit, 'x');
  const std::string error =
      "raw.txt:2:1: the line is longer than 32 bytes (its line end included), the most an import reads as one\n";
  const struct {
    std::string text;
    std::vector<std::string> lines;
    std::string problems;
  } cases[] = {
      {"a\n" + fits + "\nb\n", {"a", fits, "b"}, ""},
      {"a\n" + tooLong, {"a", tooLong}, ""},
      {"a\n" + tooLong + "\nb\n", {"a"}, error},
      {"a\n" + fits + "\r\nb\n", {"a"}, error},
      {"a\n" + tooLong + "x", {"a"}, error},
  };
  for (const auto& c : cases) {
    for (const std::size_t block : {std::size_t{4}, std::size_t{7}, limit, 4 * limit}) {
      std::istringstream in(c.text);
      ImportProblems problems;
      LineReader reader(in, "raw.txt", problems, block, limit);
      std::vector<std::string> lines;
      while (reader.next()) lines.emplace_back(reader.line());
      EXPECT_EQ(lines, c.lines) << c.text << " in blocks of " << block;
      EXPECT_EQ(problems.text(), c.problems) << c.text << " in blocks of " << block;
    }
  }
}

}  // namespace
}  // namespace marlowen
