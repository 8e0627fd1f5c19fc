/*
 * Checks the text functions against literal expected strings, from raw project bytes through
 * trimmed text to the names built from a label, a code and a position counted from 0.
 */
#include "analysis/item_names.h"

#include <gtest/gtest.h>

namespace marlowen {
namespace {

TEST(ProjectText, KeepsUtf8DecodesWindows1252AndBlanksControlCharacters) {
  // The whole text is decoded one way or the other. In the last case the final E9 opens a UTF-8
  // sequence that never ends, so C3 A9 before it becomes two characters as well.
  const struct {
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {"Q3 ok", "Q3 ok"},
      {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},              // été
      {"\x80 \x9F", "\xE2\x82\xAC \xC5\xB8"},          // € Ÿ
      {"\x81\x8D", "\xC2\x81\xC2\x8D"},                // undefined: the C1 controls
      {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
      {"a\tb\x7F\x01", "a b  "},
      {"Trifft\xC3\xBC", "Trifft\xC3\xBC"},      // UTF-8 stays as it is, not "TrifftÃ¼"
      {"gr\xC3\xB6\xC3\x9F\te", "gr\xC3\xB6\xC3\x9F e"},
      {"\xC3\xA9\xE9", "\xC3\x83\xC2\xA9\xC3\xA9"},  // not all UTF-8: every byte Windows-1252
  };
  for (const auto& c : cases) EXPECT_EQ(utf8FromProjectText(c.bytes), c.utf8) << c.bytes;
}

TEST(ProjectText, DisplayTextDropsOuterBlanks) {
  EXPECT_EQ(displayText("  two words   "), "two words");
  EXPECT_EQ(displayText("        "), "");
  // The tab and the line feed count as outer blanks too, since control characters turn into
  // blanks.
  EXPECT_EQ(displayText("\tQ\n"), "Q");
}

TEST(ProjectText, CodesAndNames) {
  EXPECT_EQ(codeText('1'), "1");
  EXPECT_EQ(codeText('~'), "~");
  EXPECT_EQ(codeText(' '), "0x20");
  EXPECT_EQ(codeText('\x05'), "0x05");
  // Where char is signed this code is negative, yet it must still give exactly two hex digits.
  EXPECT_EQ(codeText('\xE9'), "0xE9");

  EXPECT_EQ(itemName("Q3      ", 2), "Item 3: Q3");
  EXPECT_EQ(itemName("        ", 0), "Item 1");
  EXPECT_EQ(optionName("yes", 'Y', 0), "yes (Y)");
  EXPECT_EQ(optionName("", '\x02', 1), "Option 2 (0x02)");
  // The label is compared with the code after its padding is dropped.
  EXPECT_EQ(optionName("4       ", '4', 3), "4");
  EXPECT_EQ(optionName("4a", '4', 3), "4a (4)");

  // A full label from the labels table follows the same rule.
  const ShownLabels full{{"often"}, {"How often, in full"}, {{"4", "agree strongly", ""}}};
  EXPECT_EQ(shownItemName(full, 0), "Item 1: How often, in full");
  EXPECT_EQ(shownOptionName(full, 0, 0, '4'), "4");
  EXPECT_EQ(shownOptionName(full, 0, 1, '5'), "agree strongly (5)");
  EXPECT_EQ(shownOptionName(full, 0, 2, '6'), "Option 3 (6)");
}

}  // namespace
}  // namespace marlowen
