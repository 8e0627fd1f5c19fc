#include "import/ascii_text.h"

#include <gtest/gtest.h>

namespace marlowen {
namespace {

TEST(AsciiText, SpellsLatinLettersInAscii) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain text 1-6", "plain text 1-6"},
      {"Größe", "Groesse"},
      {"Ärger Übel Öl", "Aerger Uebel Oel"},
      {"café crème", "cafe creme"},
      {"Łódź", "Lodz"},
      {"Œuvre", "OEuvre"},
      {"„Trifft zu“ ÷ 2", "Trifft zu  2"},  // quotes and signs are left out
      {"Ωμέγα", ""},
      {"gr\xF6\xDF" "e", "groesse"},  // Latin-1 bytes, not UTF-8
      {"a\xC3", "aA"},                // a character cut short: a Latin-1 byte
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(asciiTransliteration(text), expected) << text;
  EXPECT_TRUE(isAscii("abc"));
  EXPECT_FALSE(isAscii("ab\xC3\xA9"));
}

}  // namespace
}  // namespace marlowen
