#include "project/writeback_buffer.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "tests/support/project_builder.h"

namespace marlowen {
namespace {

// Small stretches queue pages after almost every write; what ends up in the
// file must not depend on it, whether the bytes came one at a time, in
// large pieces or were written over after a seek.
TEST(WritebackBuffer, TheFileHoldsWhatWasWrittenWhateverTheStretch) {
  testing::TempDir dir;
  std::string expected;
  for (int k = 0; k < 40000; ++k) expected += static_cast<char>('a' + k % 26);
  for (const std::int64_t stretch : {std::int64_t{1}, std::int64_t{4096}, WritebackBuffer::defaultStretch}) {
    const std::string path = dir.file("f" + std::to_string(stretch));
    WritebackBuffer buffer(stretch);
    ASSERT_NE(buffer.open(path, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc), nullptr);
    const int descriptor = ::open(path.c_str(), O_RDONLY);
    buffer.writeBackThrough(descriptor);
    std::iostream stream(&buffer);
    for (std::size_t k = 0; k < 1000; ++k) stream.put(expected[k]);
    stream.write(expected.data() + 1000, 30000);
    stream << expected.substr(31000);
    stream.seekp(5);
    stream.write("HELLO", 5);
    stream.flush();
    EXPECT_TRUE(stream.good());
    ASSERT_NE(buffer.close(), nullptr);
    ::close(descriptor);
    std::string wanted = expected;
    wanted.replace(5, 5, "HELLO");
    EXPECT_EQ(testing::readFile(path), wanted) << "stretch " << stretch;
  }
}

}  // namespace
}  // namespace marlowen
