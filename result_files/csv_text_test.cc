/*
 * Checks the quoting of single fields, then whole rows: an empty last field keeps its comma, and a
 * row of one field has none.
 */
#include "result_files/csv_text.h"

#include <gtest/gtest.h>

namespace marlowen {
namespace {

TEST(CsvField, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(csvField("plain text"), "plain text");
  EXPECT_EQ(csvField(""), "");
  EXPECT_EQ(csvField("a,b"), "\"a,b\"");
  EXPECT_EQ(csvField("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(csvField("two\nlines"), "\"two\nlines\"");

  std::string out;
  appendCsvRow(out, {"1", "x,y", ""});
  appendCsvRow(out, {"2"});
  EXPECT_EQ(out, "1,\"x,y\",\n2\n");
}

}  // namespace
}  // namespace marlowen
