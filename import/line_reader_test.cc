#include "import/line_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "import/text_source_for_tests.h"

namespace marlowen {
namespace {

// Memory stays bounded: a line longer than the limit (its line end included)
// ends the reading with an error at its number, in blocks of any size; the
// last line needs no line end to fit; from a stream and from a mapped file.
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
    testing::Source source(c.text);
    for (const char* kind : testing::Source::kinds) {
      for (const std::size_t block : {std::size_t{4}, std::size_t{7}, limit, 4 * limit}) {
        ImportProblems problems;
        LineReader reader(source.open(kind), "raw.txt", problems, block, limit);
        std::vector<std::string> lines;
        while (reader.next()) lines.emplace_back(reader.line());
        EXPECT_EQ(lines, c.lines) << c.text << " in blocks of " << block << ", " << kind;
        EXPECT_EQ(problems.text(), c.problems) << c.text << " in blocks of " << block << ", " << kind;
      }
    }
  }
}

}  // namespace
}  // namespace marlowen
