/*
 * Checks the encoder on inputs with no, one and two bytes left over.
 */
#include "report/base64.h"

#include <gtest/gtest.h>

namespace marlowen {
namespace {

TEST(Base64, TestVectorsOfTheRfc) {
  // The last case needs its length given, as its zero byte would end a C string.
  const struct {
    std::string bytes;
    const char* encoded;
  } cases[] = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},
      {"foo", "Zm9v"},    {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"}, {std::string("\xFF\xFE\x00", 3), "//4A"},
  };
  for (const auto& c : cases) EXPECT_EQ(base64Encode(c.bytes), c.encoded);
}

}  // namespace
}  // namespace marlowen
