#include "import/csv_reader.h"

#include <gtest/gtest.h>

#include <sstream>

#include "import/text_source_for_tests.h"

namespace marlowen {
namespace {

using testing::Source;

struct Read {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> places;  // "line:column" of every cell
  std::string problems;
  char delimiter = 0;
};

Read readAll(std::istream& in, std::size_t blockSize, char delimiter = 0) {
  ImportProblems problems;
  CsvReader reader(in, "t.csv", delimiter, problems, blockSize);
  Read read;
  while (reader.next()) {
    std::vector<std::string> record;
    for (const CsvCell& cell : reader.cells()) {
      record.emplace_back(cell.text);
      read.places.push_back(std::to_string(cell.line) + ":" + std::to_string(cell.column));
    }
    read.records.push_back(record);
  }
  read.problems = problems.text();
  read.delimiter = reader.delimiter();
  return read;
}

Read readAll(const std::string& text, std::size_t blockSize, char delimiter = 0) {
  std::istringstream in(text);
  return readAll(in, blockSize, delimiter);
}

using Records = std::vector<std::vector<std::string>>;

// Every case is read in blocks of every size from 1 to past its length, so
// records, quotes, doubled quotes and CRLF pairs are cut at every place,
// from a stream and from a mapped file.
TEST(CsvReader, RecordsAreTheSameWhereverTheBlocksEnd) {
  struct Case {
    std::string text;
    Records records;
    char delimiter;
  };
  const std::vector<Case> cases = {
      {"a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, ','},
      {"\xEF\xBB\xBFx;y\r\n1;2\r\n", {{"x", "y"}, {"1", "2"}}, ';'},
      {"x\ty\ty\n 1 \t2\t\n", {{"x", "y", "y"}, {"1", "2", ""}}, '\t'},
      {"a,b\r3,4", {{"a", "b"}, {"3", "4"}}, ','},
      {"a,\"b,c\"\n\"x\"\"y\", \"line\nbreak\" \n", {{"a", "b,c"}, {"x\"y", "line\nbreak"}}, ','},
      {"h1;h2;x,y\n\n   \n1;\"\";2\n\n", {{"h1", "h2", "x,y"}, {"1", "", "2"}}, ';'},
      {"a;b,c\n", {{"a;b", "c"}}, ','},  // a tie goes to the comma
      {"a,b;c;d\n", {{"a,b", "c", "d"}}, ';'},
      {"solo\nA\n", {{"solo"}, {"A"}}, ','},
  };
  for (const Case& c : cases) {
    Source source(c.text);
    for (const char* kind : Source::kinds) {
      for (std::size_t block = 1; block <= c.text.size() + 1; ++block) {
        const Read read = readAll(source.open(kind), block);
        EXPECT_EQ(read.records, c.records) << c.text << " in blocks of " << block << ", " << kind;
        EXPECT_EQ(read.delimiter, c.delimiter) << c.text;
        EXPECT_EQ(read.problems, "") << c.text;
      }
    }
  }
}

TEST(CsvReader, CellsKnowWhereTheyStand) {
  const Read read = readAll("id, q1 ,\"q\n2\"\r\n7,A,\"B\"\n", 4);
  EXPECT_EQ(read.places, (std::vector<std::string>{"1:1", "1:5", "1:10", "3:1", "3:3", "3:6"}));
}

TEST(CsvReader, BrokenQuotesAreReportedWhereTheyAre) {
  Read read = readAll("a,b\n\"x\"y,2\n", 3);
  EXPECT_EQ(read.records, (Records{{"a", "b"}, {"x", "2"}}));
  EXPECT_EQ(read.problems, "t.csv:2:4: text after the closing quote of a cell\n");

  read = readAll("a,b\n1,\"open\n2,3\n", 5);
  EXPECT_EQ(read.records, (Records{{"a", "b"}, {"1", "open\n2,3\n"}}));
  EXPECT_EQ(read.problems, "t.csv:2:3: the quote that opens this cell is never closed\n");
}

// Memory stays bounded: a record longer than the limit ends the reading
// with an error at its first line, in blocks of any size; one just short of
// it is read; from a stream and from a mapped file.
TEST(CsvReader, ARecordLongerThanTheLimitIsRefused) {
  // 64 bytes with the line end.
  constexpr std::size_t limit = 64;
  const std::string fits(limit - 1, 'x');
  const std::string quoted = "\"" + std::string(limit - 3, 'y') + "\"";
  const std::string tooLong(limit, 'x');
  const std::string error =
      "t.csv:2:1: the record is longer than 64 bytes (its line end included), the most an import reads as one\n";
  const struct {
    std::string text;
    Records records;
    std::string problems;
  } cases[] = {
      {"a\n" + fits + "\nb\n", {{"a"}, {fits}, {"b"}}, ""},
      {"a\n" + quoted + "\nb", {{"a"}, {quoted.substr(1, limit - 3)}, {"b"}}, ""},
      {"a\n" + tooLong, {{"a"}, {tooLong}}, ""},  // the last line, which needs no line end
      {"a\n" + tooLong + "\nb\n", {{"a"}}, error},
      {"a\n" + tooLong + "x", {{"a"}}, error},
      {"a\n\"" + tooLong + "\"\nb\n", {{"a"}}, error},
      {"a\n" + fits + "\r\nb\n", {{"a"}}, error},
  };
  for (const auto& c : cases) {
    Source source(c.text);
    for (const char* kind : Source::kinds) {
      for (const std::size_t block : {std::size_t{4}, std::size_t{16}, limit, 4 * limit}) {
        ImportProblems problems;
        CsvReader reader(source.open(kind), "t.csv", ',', problems, block, limit);
        Records records;
        while (reader.next()) {
          records.emplace_back();
          for (const CsvCell& cell : reader.cells()) records.back().emplace_back(cell.text);
        }
        EXPECT_EQ(records, c.records) << c.text << " in blocks of " << block << ", " << kind;
        EXPECT_EQ(problems.text(), c.problems) << c.text << " in blocks of " << block << ", " << kind;
      }
    }
  }
}

TEST(CsvReader, GivenDelimiterWins) {
  const Read read = readAll("a;b,c\n", 64, ',');
  EXPECT_EQ(read.records, (Records{{"a;b", "c"}}));
}

}  // namespace
}  // namespace marlowen
