/*
 * Checks the item, option and test tables as exact text and through their readers. A small fixture
 * supplies the project items and an analysis to match; the writers turn them into CSV, the readers
 * parse that CSV into a fresh analysis, and writing it once more has to give the same text. Reals
 * are cut to 6 decimals on the way out, so round trips compare text and flags rather than the
 * statistics themselves. The refusal tests damage one table at a time and expect the message to
 * name the file and, where a row is at fault, its line.
 */
#include "result_files/item_statistics_tables.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/item_records.h"

namespace marlowen {
namespace {

// A multiple-choice item whose right answer everybody chose, and a scale
// item with an omitted answer and a label that needs quoting.
struct TwoItems {
  // The statistics and flags in `analysis` are matched to the items in `records` by position, so
  // both must keep the same order and the same number of options per item.
  testing::ItemRecords records;
  ItemAnalysisResults analysis;

  TwoItems() {
    // One list per item, in item order. The second value is an option counted from 0 within its
    // item, so {unchosenOption, 1} becomes "option no (B)" in the words.
    analysis.flags = {{{FlagRule::tooEasy}, {FlagRule::unchosenOption, 1}}, {{FlagRule::weak}, {FlagRule::manyOmitted}}};
    records.addMultipleChoice("AB", 0);
    records.add('S', 0, "12", {0, 2.5f});
    // The options of all items lie in one list, so index 1 is the second option of the first item.
    // The trailing blanks must not reach the tables: this label is written as "no".
    records.options[1].label = "no      ";
    records.items[1].label = "Q2,b    ";
    ItemStatistics& all = analysis.statistics.items.emplace_back();
    // What is not set here shows how gaps are written: the untouched standard deviation comes out
    // as 0.000000, the unset item-total and item-rest correlations as empty fields.
    all.answered = 2;
    all.mean = 1;
    all.proportionRight = 1;
    all.alphaIfDeleted = 0.5;
    // Each entry is count, proportion, mean criterion and option-rest correlation. The first one
    // is written as 2,1.000000,3.500000 and an empty field.
    all.options = {{2, 1.0, 3.5, std::nullopt}, {0, 0.0, std::nullopt, std::nullopt}};
    ItemStatistics& scale = analysis.statistics.items.emplace_back();
    scale.answered = 1;
    scale.omitted = 1;
    scale.mean = 1.25;
    // More digits than the table keeps: this is written as 1.767767, and the reader can only
    // return that shorter value.
    scale.standardDeviation = 1.7677669529663689;
    scale.itemTotal = 1;
    scale.itemRest = 0.125;
    scale.options = {{0, 0.0, std::nullopt, std::nullopt}, {1, 0.5, 5.0, -0.25}};
    scale.omittedAnswers = {1, 0.5, 2.0, 0.25};
  }
};

TEST(ItemStatisticsTables, ItemRowsLeaveUndefinedStatisticsEmpty) {
  const TwoItems t;
  // The right answer is stored from 0 and written from 1, so key 0 appears as 1. The scale item
  // has no right answer, and both its key and its proportion right stay empty.
  EXPECT_EQ(itemStatisticsCsv(t.records.view(), t.analysis),
            "item,item_name,item_label,item_type,option_count,key,answered,omitted,mean,sd,proportion_right,"
            "item_total,item_rest,alpha_if_deleted,flags\n"
            "1,,,M,2,1,2,0,1.000000,0.000000,1.000000,,,0.500000,proportion right above 0.95 (too easy); "
            "option no (B) chosen by nobody\n"
            "2,\"Q2,b\",\"Q2,b\",S,2,,1,1,1.250000,1.767767,,1.000000,0.125000,,"
            "item-rest correlation below 0.20 (weak); more than 5% omitted\n");
}

TEST(ItemStatisticsTables, OptionRowsEndWithTheOmittedAnswers) {
  const TwoItems t;
  // An option rule's flag stands on the row of its option and the omitted rule's flag on the
  // "omitted" row. The flags "too easy" and "weak" concern the whole item and do not appear here
  // at all.
  EXPECT_EQ(optionStatisticsCsv(t.records.view(), t.analysis),
            "item,item_name,item_label,option,option_label,code,weight,right_answer,count,proportion,"
            "mean_criterion,option_rest,flags\n"
            "1,,,1,,A,1,1,2,1.000000,3.500000,,\n"
            "1,,,2,no,B,0,0,0,0.000000,,,option no (B) chosen by nobody\n"
            "1,,,omitted,,,,,0,0.000000,,,\n"
            "2,\"Q2,b\",\"Q2,b\",1,,1,0,0,0,0.000000,,,\n"
            "2,\"Q2,b\",\"Q2,b\",2,,2,2.5,0,1,0.500000,5.000000,-0.250000,\n"
            "2,\"Q2,b\",\"Q2,b\",omitted,,,,,1,0.500000,2.000000,0.250000,more than 5% omitted\n");
}

TEST(ItemStatisticsTables, FlagsNameTheThresholdsTheyWereRaisedWith) {
  TwoItems t;
  // The thresholds not named here keep their defaults. 0.3 is worded as a correlation, "0.30", and
  // 0.025 as a percentage, "2.5%".
  const FlagThresholds set{.weakItemRest = 0.3, .omittedProportion = 0.025};
  t.analysis.thresholds = set;
  const std::string items = itemStatisticsCsv(t.records.view(), t.analysis);
  // The line end is part of the searched text, which also proves that nothing follows the flags in
  // the row.
  EXPECT_NE(items.find("item-rest correlation below 0.30 (weak); more than 2.5% omitted\n"), std::string::npos)
      << items;
}

// The two tables of `t` with `labels`, read back and written again.
struct RoundTrip {
  std::string items, options;          // as first written
  std::string itemsAgain, optionsAgain;  // written from what was read
  std::string problem;
  std::vector<std::vector<ItemFlag>> flags;  // as read
};

RoundTrip roundTrip(const TwoItems& t, const ShownLabels* labels) {
  // The members are filled by position, so these initializers must follow the order in which
  // RoundTrip declares them.
  RoundTrip trip{itemStatisticsCsv(t.records.view(), t.analysis, labels),
                 optionStatisticsCsv(t.records.view(), t.analysis, labels), {}, {}, {}};
  // Both readers fill this one object, each adding its own part, so neither may wipe what the
  // other has read.
  StoredItemAnalysis read;
  // The option table first: either order reads the same.
  trip.problem = readOptionStatisticsCsv(trip.options, "X-options.csv", t.records.view(), read) +
                 readItemStatisticsCsv(trip.items, "X-items.csv", t.records.view(), read);
  // The labels that were read must be passed on. Without them the writer would fall back on the
  // project's own labels, and the case with full labels would differ.
  trip.itemsAgain = itemStatisticsCsv(t.records.view(), read.results, &read.labels);
  trip.optionsAgain = optionStatisticsCsv(t.records.view(), read.results, &read.labels);
  trip.flags = read.results.flags;
  return trip;
}

TEST(ItemStatisticsTables, ReadBackAndWrittenAgainTheyAreTheSame) {
  // Full labels that need quoting and hold what separates flags ("; ").
  const ShownLabels full{{"Q1", "Q2,b"}, {"What is \"2+2\"?", "Agree; or not"}, {{"four", "five; or six"}, {"", "yes, no"}}};
  // Each case edits a fresh fixture through `change` and then writes it with `labels`, where null
  // stands for the project's own.
  const struct {
    const char* name;
    std::function<void(TwoItems&)> change;
    const ShownLabels* labels;
  } cases[] = {
      {"the project's own labels", [](TwoItems&) {}, nullptr},
      {"full labels", [](TwoItems&) {}, &full},
      {"thresholds a user set",
       [](TwoItems& t) {
         // Each of these thresholds belongs to a rule the fixture's flags raise, so its value
         // appears in the words and can be read back from them.
         t.analysis.thresholds = {.weakItemRest = 0.3, .easyProportion = 0.925, .omittedProportion = 0.025};
       },
       nullptr},
      {"every option rule",
       [](TwoItems& t) {
         t.analysis.thresholds = {.rightAnswerFall = 0.125, .wrongOptionRise = 0.07, .distractorRestFloor = 0.1,
                                  .distractorPValue = 0.01};
         // The order matters because the flags are compared as lists: the rule on the whole item
         // comes first, then the option rules in the order the option reader restores them. Option
         // 0 is the right answer, option 1 the wrong one.
         t.analysis.flags[0] = {{FlagRule::tooEasy},
                                {FlagRule::wrongOptionPositive, 1},
                                {FlagRule::wrongOptionRises, 1},
                                {FlagRule::rightAnswerFalls, 0},
                                {FlagRule::unchosenOption, 1}};
         t.analysis.flags[1] = {{FlagRule::weak}, {FlagRule::reversed}, {FlagRule::manyOmitted}};
       },
       &full},
      {"no flags", [](TwoItems& t) { t.analysis.flags = {{}, {}}; }, nullptr},
  };
  for (const auto& c : cases) {
    TwoItems t;
    c.change(t);
    const RoundTrip trip = roundTrip(t, c.labels);
    EXPECT_EQ(trip.problem, "") << c.name;
    EXPECT_EQ(trip.itemsAgain, trip.items) << c.name;
    EXPECT_EQ(trip.optionsAgain, trip.options) << c.name;
    // The item table repeats the option flags and the option table repeats the omitted flag. Equal
    // lists show that a flag written in both tables is still read only once.
    EXPECT_EQ(trip.flags, t.analysis.flags) << c.name;
  }
}

TEST(ItemStatisticsTables, ReadByColumnNameWhateverElseTheTableHolds) {
  const TwoItems t;
  // Columns in another order, one the reader does not know, and CRLF line ends.
  const std::string items =
      "flags,mean,sd,item,new_statistic,item_name,item_label,option_count,answered,omitted,proportion_right,"
      "item_total,item_rest,alpha_if_deleted\r\n"
      "proportion right above 0.95 (too easy),1.000000,0.000000,1,7,,,2,2,0,1.000000,,,0.500000\r\n"
      ",1.25,1.767767,2,7,Q2,Q2,2,1,1,,1.000000,0.125000,\r\n";
  // The text above has no item_type or key column and gives the second item another name than the
  // project does. It is still read, so those columns are not required and the name does not decide
  // which item a row belongs to.
  StoredItemAnalysis read;
  ASSERT_EQ(readItemStatisticsCsv(items, "X-items.csv", t.records.view(), read), "");
  EXPECT_EQ(read.results.flags[0], std::vector<ItemFlag>{{FlagRule::tooEasy}});
  // 1.25 and 0.125 are exact in binary, which allows a comparison without tolerance.
  EXPECT_EQ(read.results.statistics.items[1].mean, 1.25);
  EXPECT_EQ(read.results.statistics.items[1].itemRest, 0.125);
  EXPECT_FALSE(read.results.statistics.items[1].proportionRight.has_value());
  EXPECT_EQ(read.labels.items[1], "Q2");
}

TEST(ItemStatisticsTables, TestTableHoldsTheTestScoresStatisticsAndReadsBack) {
  TwoItems t;
  // In column order: examinees, items, mean, sd, alpha and sem. The missing sem becomes the empty
  // field before "zero".
  t.analysis.statistics.test = {400, 2, 1.25, 0.5, 0.625, std::nullopt};
  const std::string text = testStatisticsCsv(t.analysis);
  EXPECT_EQ(text, "examinees,items,mean,sd,alpha,sem,omitted\n400,2,1.250000,0.500000,0.625000,,zero\n");
  ItemAnalysisResults read;
  ASSERT_EQ(readTestStatisticsCsv(text, "X-test.csv", read.statistics.test), "");
  EXPECT_EQ(testStatisticsCsv(read), text);

  const struct {
    std::string text, problem;
  } refusals[] = {
      {"examinees,items,mean,sd,alpha\n400,2,1,1,\n", "X-test.csv has no column \"sem\""},
      {"examinees,items,mean,sd,alpha,sem\n400,2,x,1,,\n", "X-test.csv line 2 does not fit the project"},
      {"examinees,items,mean,sd,alpha,sem\n", "X-test.csv line 2 does not fit the project"},
  };
  for (const auto& refusal : refusals) {
    EXPECT_EQ(readTestStatisticsCsv(refusal.text, "X-test.csv", read.statistics.test), refusal.problem);
  }
}

TEST(ItemStatisticsTables, TablesThatDoNotFitAreRefusedWithTheFileAndWhy) {
  const TwoItems t;
  const std::string items = itemStatisticsCsv(t.records.view(), t.analysis);
  const std::string options = optionStatisticsCsv(t.records.view(), t.analysis);
  // Changes the first match only, in a copy. `from` must occur in the text, since replace throws
  // when find returns npos. A leading "\n" in `from` ties the match to the start of a row.
  const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
  };
  const struct {
    std::string items, options, problem;
  } cases[] = {
      {replaced(items, "item_rest,", "item_rest_2,"), options, "X-items.csv has no column \"item_rest\""},
      {items, replaced(options, ",flags\n", ",flag\n"), "X-options.csv has no column \"flags\""},
      {replaced(items, "\n2,", "\n3,"), options, "X-items.csv line 3 does not fit the project"},
      {replaced(items, "1.250000", "1,25"), options, "X-items.csv line 3 has 16 fields where its header row has 15"},
      {replaced(items, "1.250000", "1.25x"), options, "X-items.csv line 3 does not fit the project"},
      {replaced(items, "(too easy)", "(too simple)"), options, "X-items.csv line 2 does not fit the project"},
      {items, replaced(options, "chosen by nobody", "chosen by none"), "X-options.csv line 3 does not fit the project"},
      {items, replaced(options, "\n1,,,omitted", "\n1,,,3"), "X-options.csv line 4 does not fit the project"},
      {items.substr(0, items.find("\n2,") + 1), options, "X-items.csv holds 1 items where the project has 2"},
      {items, options.substr(0, options.find("\n2,") + 1), "X-options.csv does not hold every option of the project"},
      {items, options + "3,,,1,,A,1,1,0,0.000000,,,\n", "X-options.csv line 8 does not fit the project"},
      {items, "item,option\n\"1,", "X-options.csv ends inside a quoted field"},
  };
  for (const auto& c : cases) {
    StoredItemAnalysis read;
    // The option table is read into the same object even when the item table was refused, and must
    // then still read without a message.
    const std::string problem = readItemStatisticsCsv(c.items, "X-items.csv", t.records.view(), read) +
                                readOptionStatisticsCsv(c.options, "X-options.csv", t.records.view(), read);
    EXPECT_EQ(problem, c.problem);
  }
}

}  // namespace
}  // namespace marlowen
