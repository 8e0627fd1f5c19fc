/*
 * Tests the library's calls on whole analyses: analyse, examineeScores, suggestSmoothing,
 * compareGroups and readProject. The larger tests write an analysed project to a temporary
 * directory, read its items and stored results, and analyse the same answer bytes again through
 * the library. The stored results are the reference for the new ones. An analysis made from
 * answers can go on to score or compare its examinees, whereas one read from a project file
 * cannot. Refusals are checked by their exact messages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "marlowen/analysis.h"
#include "marlowen/result_tables.h"
#include "tests/support/analysed_project.h"
#include "tests/support/project_builder.h"
#include "tests/support/synthetic_project.h"

namespace marlowen::library {
namespace {

// The answers are one byte per item, one examinee after another. Answers gets a pointer into the
// string and its length, so keep the string alive and unchanged while the result is in use.
Answers answersOf(const std::string& bytes, std::size_t examinees, std::size_t items) {
  return {{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, examinees, items};
}

// Every result the library gives equals the one the batch run stored.
void expectSameResults(const Results& ours, const Results& stored) {
  // All comparisons are exact, without a tolerance: even a last-digit difference in the arithmetic
  // between the library and the batch run fails the test.
  EXPECT_EQ(ours.smoothing, stored.smoothing);
  EXPECT_EQ(ours.normalValues, stored.normalValues);
  EXPECT_EQ(ours.normalDensity, stored.normalDensity);
  EXPECT_EQ(ours.normalReference, stored.normalReference);
  EXPECT_EQ(ours.scoreReference, stored.scoreReference);
  EXPECT_EQ(ours.arcLengthReference, stored.arcLengthReference);
  EXPECT_EQ(ours.curves, stored.curves);
  EXPECT_EQ(ours.binnedCurves, stored.binnedCurves);
  EXPECT_EQ(ours.quadraticCoefficients, stored.quadraticCoefficients);
  EXPECT_EQ(ours.expectedItemScores, stored.expectedItemScores);
  EXPECT_EQ(ours.itemScoreErrors, stored.itemScoreErrors);
  EXPECT_EQ(ours.logistic3, stored.logistic3);
  EXPECT_EQ(ours.expectedTotal, stored.expectedTotal);
  EXPECT_EQ(ours.totalVariance, stored.totalVariance);
  EXPECT_EQ(ours.expectedSlope, stored.expectedSlope);
  EXPECT_EQ(ours.expectedScoreValues, stored.expectedScoreValues);
  EXPECT_EQ(ours.expectedScoreDensity, stored.expectedScoreDensity);
  EXPECT_EQ(ours.expectedMean, stored.expectedMean);
  EXPECT_EQ(ours.expectedStandardDeviation, stored.expectedStandardDeviation);
  EXPECT_EQ(ours.monotone, stored.monotone);
  EXPECT_EQ(ours.arcLength, stored.arcLength);
  EXPECT_EQ(ours.arcLengthDensity, stored.arcLengthDensity);
  EXPECT_EQ(ours.normalInformation, stored.normalInformation);
  EXPECT_EQ(ours.expectedScoreInformation, stored.expectedScoreInformation);
}

TEST(Library, AnalysesAnswersAsTheBatchRunAnalysesTheProject) {
  testing::TempDir dir;
  constexpr int examinees = 500;
  const std::string project =
      testing::writeAnalysedProject(dir.path(), "mixed", testing::mixedProject(4, 3, examinees, ""), examinees);
  Analysis stored;
  // Reading supplies the item descriptions that analyse needs below, together with the results to
  // compare with. It brings no ranking and no item statistics, as the checks for emptiness show.
  ASSERT_TRUE(readProject(project, stored));
  ASSERT_EQ(stored.items.size(), 7u);
  EXPECT_EQ(stored.title, "Test title");
  EXPECT_EQ(stored.results.normalValues.size(), 51u);
  EXPECT_TRUE(stored.ranking.normalScores.empty());

  const std::string bytes = testing::readFile(dir.path() / "mixed.exo");
  Analysis ours;
  const Status status = analyse(answersOf(bytes, examinees, 7), stored.items, Options{}, ours);
  ASSERT_TRUE(status) << status.message;
  expectSameResults(ours.results, stored.results);
  ASSERT_EQ(ours.itemStatistics.size(), 7u);
  EXPECT_EQ(ours.itemStatistics[0].options.size(), 4u);
  EXPECT_TRUE(stored.itemStatistics.empty());

  ASSERT_EQ(ours.ranking.rank.size(), static_cast<std::size_t>(examinees));
  // Counts how often each rank is given. Ranks start at 1, so slot 0 must stay 0 and slots 1 to
  // 500 must each hold 1: the ranks are a permutation, with no ties and no gaps.
  std::vector<int> seen(examinees + 1, 0);
  for (const int rank : ours.ranking.rank) ++seen[static_cast<std::size_t>(rank)];
  EXPECT_EQ(seen[0], 0);
  EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), 1), examinees);

  ExamineeScores scores;
  ASSERT_TRUE(examineeScores(answersOf(bytes, examinees, 7), ours, TraitMethod::maximumLikelihood, scores));
  ASSERT_EQ(scores.trait.size(), static_cast<std::size_t>(examinees));
  // The same answers are refused with the analysis read from the file, because it holds no
  // examinees.
  EXPECT_FALSE(examineeScores(answersOf(bytes, examinees, 7), stored, TraitMethod::maximumLikelihood, scores));
  // The posterior gives every examinee an error, those whose likelihood is
  // highest at an end of the display values too.
  const auto atAnEnd = std::count_if(scores.maximum.begin(), scores.maximum.end(), [](TraitMaximum m) {
    return m == TraitMaximum::lower || m == TraitMaximum::upper;
  });
  // Makes sure the data contain such examinees, without whom the comparison of errors below would
  // show little.
  EXPECT_GT(atAnEnd, 0);
  ExamineeScores posterior;
  ASSERT_TRUE(examineeScores(answersOf(bytes, examinees, 7), ours, TraitMethod::expectedPosterior, posterior));
  for (std::size_t e = 0; e < posterior.trait.size(); ++e) {
    if (posterior.maximum[e] == TraitMaximum::none) continue;
    EXPECT_TRUE(std::isfinite(posterior.standardError[e])) << e;
    // Maximum likelihood gives a finite error exactly when the maximum lies inside the display
    // values; at either end there is none, though the posterior method still gives one.
    EXPECT_EQ(std::isfinite(scores.standardError[e]), scores.maximum[e] == TraitMaximum::inside) << e;
  }
  // Other answers of the same size would put results on the wrong rows.
  std::string swapped = bytes;
  // Exchanges the first two examinees' rows of 7 bytes. The size and the set of rows stay the
  // same, so only a check that heeds the order can notice.
  std::swap_ranges(swapped.begin(), swapped.begin() + 7, swapped.begin() + 7);
  std::string changed = bytes;
  // Changes one answer, the last item of the last examinee, so a check that stops early would miss
  // it.
  changed.back() = changed.back() == '1' ? '2' : '1';
  for (const std::string& other : {swapped, changed}) {
    // Guards the test itself: if the first two rows happened to be equal, swapping them would
    // change nothing.
    ASSERT_NE(other, bytes);
    EXPECT_EQ(examineeScores(answersOf(other, examinees, 7), ours, TraitMethod::maximumLikelihood, scores).message,
              "The answers are not those the analysis was made from, the same rows in the same order");
  }

  SmoothingSuggestion suggestion;
  ASSERT_TRUE(suggestSmoothing(answersOf(bytes, examinees, 7), stored.items, Options{}, suggestion));
  EXPECT_EQ(suggestion.candidates.size(), 30u);
  EXPECT_GE(suggestion.best, 0);
}

// A small test of three right-or-wrong items answered by 40 examinees.
struct SmallTest {
  // An int does not convert to an Item, so the braces mean three copies of this item. Key 1 is an
  // index into the codes "01", so '1' is the right answer and carries the weight 1.
  std::vector<Item> items{3, Item{"task", true, "01", {0.0f, 1.0f}, {}, 1}};
  std::string bytes;
  SmallTest() {
    for (int e = 0; e < 40; ++e) {
      // A fixed pattern that gives the examinees different totals. For e = 4 the sums are 1 + 4, 1
      // + 4 and 2 + 4, which gives the answers "110"; for e = 0 they are all 0, which gives "000".
      for (int i = 0; i < 3; ++i) bytes += static_cast<char>('0' + ((e * (i + 2)) / 7 + e) % 2);
    }
  }
  Answers answers() const { return answersOf(bytes, 40, 3); }
};

TEST(Library, RefusesWithTheRunsMessages) {
  // Each case damages one aspect of a valid test or its options. The change is a plain function
  // pointer, so its lambda can capture nothing and works through its two arguments.
  struct Case {
    const char* name;
    void (*change)(SmallTest&, Options&);
    const char* message;
  };
  const Case cases[] = {
      {"smoothing", [](SmallTest&, Options& o) { o.smoothing = 0.0f; }, "Smoothing parameter is not positive."},
      {"display values", [](SmallTest&, Options& o) { o.displayValues = 102; }, "Number of display values > 101"},
      {"limits", [](SmallTest&, Options& o) { o.lower = 1.0f; o.upper = 1.0f; },
       "Lower limit is not below upper limit."},
      {"key", [](SmallTest& t, Options&) { t.items[1].key = 2; },
       "Item 2 has a right answer that is not one of its options"},
      {"weights", [](SmallTest& t, Options&) { t.items[2].weights[0] = std::nanf(""); },
       "Item 3 has an option whose weight is not a finite number"},
      {"options", [](SmallTest& t, Options&) {
         // Codes and weights grow together. With 21 codes and the old 2 weights, the mismatch of
         // counts would be reported before the number of options is looked at.
         t.items[0].codes = std::string(21, 'x');
         t.items[0].weights.assign(21, 0.0f);
       }, "Item 1 has more than 20 options"},
      {"weight count", [](SmallTest& t, Options&) { t.items[0].weights.pop_back(); },
       "Item 1 has 2 option codes but 1 weights"},
      {"item count", [](SmallTest& t, Options&) { t.items.pop_back(); },
       "The answers hold 3 items, the item description 2"},
      {"answer bytes", [](SmallTest& t, Options&) { t.bytes.pop_back(); },
       "The answers hold fewer bytes than 40 examinees by 3 items"},
      {"no variation", [](SmallTest& t, Options&) { t.bytes.assign(t.bytes.size(), '0'); },
       "There is no variation in test scores"},
      {"given scores", [](SmallTest&, Options& o) { o.givenScores.assign(39, 1.0f); },
       "There are 39 given scores for 40 examinees"},
      {"given score range", [](SmallTest&, Options& o) {
         // The count must be right, one score for each of the 40 examinees, or the case would end
         // with the message about the count instead of the one about the range.
         o.givenScores.assign(40, 1.0f);
         o.givenScores[3] = 1e10f;
       }, "The given scores hold a score further from 0 than 2147462, more than the analysis can hold"},
      {"tails", [](SmallTest&, Options& o) { o.lower = -9.0f; o.smoothing = 0.05f; },
       "No examinees are expected near the outermost display values; narrow the limits or raise the smoothing parameter."},
  };
  for (const Case& c : cases) {
    SmallTest test;
    Options options;
    c.change(test, options);
    // At least 40 rows are claimed even when bytes are missing. Dropping one byte leaves 119, and
    // 119 / 3 would give 39 rows that fit; claiming 40 is what makes the answers too short.
    const std::size_t rows = test.bytes.size() / 3 < 40 ? 40 : test.bytes.size() / 3;
    Answers answers = answersOf(test.bytes, rows, 3);
    Analysis analysis;
    // A marker to show that a refused analysis leaves the caller's object as it was.
    analysis.title = "untouched";
    const Status status = analyse(answers, test.items, options, analysis);
    EXPECT_FALSE(status.ok) << c.name;
    EXPECT_EQ(status.message, c.message) << c.name;
    EXPECT_EQ(analysis.title, "untouched") << c.name;
  }
  // The undamaged test must be accepted, which ties every refusal above to the change its case
  // made.
  SmallTest test;
  Analysis analysis;
  const Status status = analyse(test.answers(), test.items, Options{}, analysis);
  EXPECT_TRUE(status) << status.message;
}

TEST(Library, ComparesGroupsOfTheAnalysisOwnExaminees) {
  testing::TempDir dir;
  constexpr int examinees = 500;
  const std::string project =
      testing::writeAnalysedProject(dir.path(), "mixed", testing::mixedProject(4, 3, examinees, ""), examinees);
  Analysis stored;
  ASSERT_TRUE(readProject(project, stored));
  const std::string bytes = testing::readFile(dir.path() / "mixed.exo");
  const Answers answers = answersOf(bytes, examinees, 7);
  Analysis ours;
  ASSERT_TRUE(analyse(answers, stored.items, Options{}, ours));
  std::vector<std::string> groups(examinees);
  // Examinees 0, 1 and 2 get "b", "a" and no group, and so on: 167 in "b", 167 in "a" and 166 in
  // none. The empty name forms no group of its own, as the row counts below confirm.
  for (int e = 0; e < examinees; ++e) groups[static_cast<std::size_t>(e)] = e % 3 == 0 ? "b" : (e % 3 == 1 ? "a" : "");
  std::vector<ResultTable> tables;
  // With "b" as the reference, "a" is the one focal group, so the items table has 7 rows.
  const Status status = compareGroups(answers, ours, groups, {"b", 20, 7}, tables);
  ASSERT_TRUE(status) << status.message;
  // One row per item and focal group; every group's curves over 51 values.
  ASSERT_EQ(tables.size(), 3u);
  EXPECT_EQ(tables[0].name, "items");
  EXPECT_EQ(tables[0].columns[0].name, "item");
  EXPECT_EQ(tables[0].columns[1].name, "item_name");
  EXPECT_EQ(tables[0].columns[0].numbers.size(), 7u);
  EXPECT_EQ(tables[1].name, "curves");
  // 7 items by 2 groups by 51 display values make 714 rows.
  EXPECT_EQ(tables[1].columns[0].numbers.size(), 7u * 2 * 51);

  std::vector<std::string> one(examinees, "a");
  // The same bytes in reverse order: size and content agree with the analysed answers, but the
  // rows do not.
  const std::string other = std::string(bytes.rbegin(), bytes.rend());
  // Each refusal differs from the accepted call in what it tests: too few groups, an unknown
  // reference, other answers, or an analysis without examinees. The analysis and groups are
  // pointers to the locals above, which outlive the loop.
  const struct {
    Answers answers;
    const Analysis* analysis;
    const std::vector<std::string>* groups;
    std::string reference;
    const char* message;
  } refusals[] = {
      {answers, &ours, &one, "", "The group list names 1 group; comparing groups needs at least 2"},
      {answers, &ours, &groups, "c", "The group list names no group \"c\""},
      {answersOf(other, examinees, 7), &ours, &groups, "",
       "The answers are not those the analysis was made from, the same rows in the same order"},
      {answers, &stored, &groups, "",
       "The analysis holds no examinees (it was read from a project file); analyse their answers first"},
  };
  for (const auto& refusal : refusals) {
    EXPECT_EQ(compareGroups(refusal.answers, *refusal.analysis, *refusal.groups, {refusal.reference}, tables).message,
              refusal.message);
  }
}

TEST(Library, ReadsOnlyAnalysedProjects) {
  testing::TempDir dir;
  testing::ProjectPlan plan = testing::mixedProject(2, 1, 50, dir.file("fresh"));
  // The project is written directly from its plan and no analysis is run on it, so the file can be
  // read but holds no results.
  testing::writeFile(dir.path() / "fresh.qv", testing::projectBytes(plan));
  Analysis analysis;
  EXPECT_EQ(readProject(dir.file("fresh.qv"), analysis).message,
            "Project file " + dir.file("fresh.qv") + " holds no results");
  // A file that cannot be opened gives a different message from one that has not been analysed,
  // and both name the path.
  EXPECT_EQ(readProject(dir.file("missing.qv"), analysis).message,
            "Unable to open file in QVScale::fileget: " + dir.file("missing.qv"));
}

}  // namespace
}  // namespace marlowen::library
