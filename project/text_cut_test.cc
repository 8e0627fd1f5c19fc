/*
 * Checks messageExcerpt on texts below, at and above the limit, with cuts inside and right after a
 * two-byte character.
 */
#include "project/text_cut.h"

#include <gtest/gtest.h>

namespace marlowen {
namespace {

TEST(TextCut, MessageExcerptKeepsShortTextsAndCutsLongOnesOnACharacter) {
  struct Case {
    std::string text;
    std::size_t limit;
    std::string excerpt;
  };
  const Case cases[] = {
      {"", 3, ""},
      {"abc", 3, "abc"},
      {"abcd", 3, "abc..."},
      // "é" is two bytes: a cut inside it keeps neither.
      {"ab\xC3\xA9z", 3, "ab..."},
      {"ab\xC3\xA9z", 4, "ab\xC3\xA9..."},
      {std::string(100000, 'x'), listLineQuoteLimit, std::string(listLineQuoteLimit, 'x') + "..."},
  };
  // A failure shows only the first ten bytes, since one text has 100000.
  for (const Case& c : cases) EXPECT_EQ(messageExcerpt(c.text, c.limit), c.excerpt) << c.text.substr(0, 10);
}

}  // namespace
}  // namespace marlowen
