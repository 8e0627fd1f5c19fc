#include "import/mapped_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <istream>
#include <string>

#include "tests/support/project_builder.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;

// Another program cutting the file short while it is mapped: the pages cut
// off read as zeros, the mapping says so, and the process lives on.
TEST(MappedText, AFileCutShortWhileMappedReadsAsZerosAndSaysSo) {
  const testing::TempDir dir;
  const fs::path path = dir.path() / "answers.csv";
  const std::string text(5 * 4096, 'A');
  testing::writeFile(path, text);
  const std::unique_ptr<MappedText> mapped = MappedText::open(path.string());
  ASSERT_NE(mapped, nullptr);
  EXPECT_EQ(mapped->unread(), text);
  EXPECT_FALSE(mapped->cutShort());

  fs::resize_file(path, 100);
  const std::string_view seen = mapped->unread();
  ASSERT_EQ(seen.size(), text.size());
  EXPECT_EQ(seen.substr(0, 100), text.substr(0, 100));
  EXPECT_EQ(seen[3 * 4096 + 7], '\0');
  EXPECT_TRUE(mapped->cutShort());
  std::istream in(mapped.get());
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all.find_first_not_of('\0', 4096), std::string::npos);

  // A second mapping, of a file left whole, is not marked.
  const fs::path other = dir.path() / "other.csv";
  testing::writeFile(other, text);
  const std::unique_ptr<MappedText> whole = MappedText::open(other.string());
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->unread(), text);
  EXPECT_FALSE(whole->cutShort());
}

}  // namespace
}  // namespace marlowen
