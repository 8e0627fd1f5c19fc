#include "import/raw_import.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "import/answer_key.h"

namespace marlowen {
namespace {

struct Imported {
  ProjectRecords records;
  std::string answers;
  std::string scores;
  std::string ids;
  std::string problems;
};

Imported importText(const std::string& text, const ImportRequest& request) {
  std::istringstream raw(text);
  std::stringstream answers;
  std::ostringstream scores;
  std::ostringstream ids;
  ImportProblems problems;
  Imported imported;
  imported.records = importRawAnswers(raw, request, answers, &scores, &ids, nullptr, problems).records;
  imported.answers = answers.str();
  imported.scores = scores.str();
  imported.ids = ids.str();
  imported.problems = problems.text();
  return imported;
}

// Random files whose lines are taken the quick way, and the same files with
// every cell quoted, which are cut into cells the general way: both ways
// must store the same answers, scores, ids and options.
TEST(RawImport, PlainLinesAndQuotedCellsGiveTheSameProject) {
  std::mt19937 random(20240611);
  const std::vector<std::string> cellTexts = {"A", "B", "C", "D", "A", "B", "", "NA", ".", " C", "D ", "-"};
  for (int file = 0; file < 40; ++file) {
    const int items = 1 + static_cast<int>(random() % 13);
    const int examinees = 2 + static_cast<int>(random() % 30);
    const char delimiter = ",;\t"[random() % 3];
    // Columns: items, with an id column and a score column somewhere among them.
    std::vector<std::string> names;
    for (int i = 0; i < items; ++i) names.push_back("q" + std::to_string(i));
    names.insert(names.begin() + static_cast<long>(random() % (names.size() + 1)), "id");
    names.insert(names.begin() + static_cast<long>(random() % (names.size() + 1)), "sum");
    auto line = [&](const std::vector<std::string>& cells, bool quoted) {
      std::string text;
      for (std::size_t j = 0; j < cells.size(); ++j) {
        if (j > 0) text += delimiter;
        text += quoted ? "\"" + cells[j] + "\"" : cells[j];
      }
      return text;
    };
    std::string plain = line(names, false) + "\n";
    std::string quoted = line(names, true) + "\n";
    for (int e = 0; e < examinees; ++e) {
      std::vector<std::string> cells;
      for (const std::string& name : names) {
        if (name == "id") {
          // An id with a comma, which the ids file quotes, where it is not the delimiter.
          cells.push_back((delimiter != ',' && e % 3 == 0 ? "student, " : "student ") + std::to_string(e));
        } else if (name == "sum") {
          cells.push_back(std::to_string(random() % 100) + ".5");
        } else {
          // The first examinee answers every item, so that every item has an option.
          cells.push_back(e == 0 ? "A" : cellTexts[random() % cellTexts.size()]);
        }
      }
      plain += line(cells, false);
      // Quoted cells keep their text as it is: blanks inside quotes stay.
      for (std::string& cell : cells) {
        while (!cell.empty() && cell.front() == ' ') cell.erase(0, 1);
        while (!cell.empty() && cell.back() == ' ') cell.pop_back();
      }
      quoted += line(cells, true);
      if (e + 1 < examinees || random() % 2 == 0) {
        plain += "\n";
        quoted += "\n";
      }
    }
    ImportRequest request;
    request.rawName = "raw.csv";
    request.idColumns = {"id"};
    request.scoreColumn = "sum";
    request.omitCells = {"NA", ".", "-"};
    request.defaultType = 'S';
    const Imported quick = importText(plain, request);
    const Imported general = importText(quoted, request);
    ASSERT_EQ(quick.problems, "") << plain;
    ASSERT_EQ(general.problems, "") << quoted;
    EXPECT_EQ(quick.answers, general.answers) << plain;
    EXPECT_EQ(quick.scores, general.scores) << plain;
    EXPECT_EQ(quick.ids, general.ids) << plain;
    EXPECT_EQ(quick.answers.size(), static_cast<std::size_t>(items * examinees)) << plain;
    ASSERT_EQ(quick.records.options.size(), general.records.options.size()) << plain;
    for (std::size_t k = 0; k < quick.records.options.size(); ++k) {
      EXPECT_EQ(quick.records.options[k].code, general.records.options[k].code);
      EXPECT_EQ(quick.records.options[k].weight, general.records.options[k].weight);
    }
  }
}

// The quick way hands every line it cannot take whole to the general way,
// which reports what is wrong with it where it is.
TEST(RawImport, LinesTheQuickWayCannotTakeAreTakenCellByCell) {
  ImportRequest request;
  request.rawName = "raw.csv";
  request.defaultType = 'S';
  const Imported imported = importText(
      "a,b,c,d,e\n"
      "A,B,C,D,E\n"
      " A ,B,C,D,E\n"     // blanks around a cell
      "A,B,\"C\",D,E\n"   // a quoted cell
      "A,B,C,D,E,F\n"     // a cell too many
      "A,B,C,D\n"         // a cell too few
      "A,B,C,\x01,E\n"    // a control character
      "A,B,C,D,\n"        // an empty last cell
      "A,\" \",C,D,E\n",  // a quoted blank
      request);
  EXPECT_EQ(imported.problems,
            "raw.csv:5:11: this record has 6 cells; the header row has 5\n"
            "raw.csv:6:8: this record has 4 cells; the header row has 5\n"
            "raw.csv:7:7: item \"d\": the answer \\x01 is a control character\n");
  EXPECT_EQ(imported.answers.substr(0, 15), "ABCDEABCDEABCDE");
  EXPECT_EQ(imported.answers.substr(15),
            "ABC\x01"
            "EABCD A CDE");
  for (const QVOptions& option : imported.records.options) EXPECT_NE(option.code, omittedAnswer);
}

}  // namespace
}  // namespace marlowen
