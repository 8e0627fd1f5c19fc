#include "import/answer_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace marlowen {
namespace {

// The answers go to the sink in blocks written on another thread while the
// next block fills: whatever the count, against the size of a block, the
// sink holds every answer once and in order when flush() returns.
TEST(AnswerWriter, TheSinkHoldsEveryAnswerInOrderAfterAFlush) {
  const std::vector<ItemRule> rules(2);
  for (const std::size_t records : {std::size_t{1}, answerBlockSize / 2 - 1, answerBlockSize / 2,
                                    answerBlockSize / 2 + 1, 3 * answerBlockSize / 2}) {
    std::stringstream sink;
    ImportProblems problems;
    AnswerWriter writer(rules, sink, problems);
    std::string expected;
    for (std::size_t r = 0; r < records; ++r) {
      const char code = static_cast<char>('A' + r % 4);
      writer.answer(0, code, [] { return TextPlace{}; });
      writer.omitted();
      writer.endRecord();
      expected += code;
      expected += omittedAnswer;
    }
    writer.flush();
    EXPECT_TRUE(sink.str() == expected) << records << " records";
    EXPECT_EQ(problems.text(), "");
  }
}

}  // namespace
}  // namespace marlowen
