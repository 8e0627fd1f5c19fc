#pragma once

// Marlowen's library: the analysis of answers held in memory, with every
// result the batch run computes and stores, and the newer results (the
// smoothing suggestion, the examinees' trait estimates). Nothing here shows
// anything, asks anything or ends the program; a failure comes back as a
// Status holding the message the batch run would show. Only readProject
// reads a file; nothing writes one.
//
// Counts used below: E examinees, I items, O options of all items together
// (item after item, each item's options in option order), D display values.
// Curves and standard errors are in thousandths (1000 = 1), as the project
// file stores them; other reals are 32-bit floats as computed and stored.

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace marlowen::library {

// How a call ended: ok, or the message of the error that stopped it.
struct Status {
  bool ok = true;
  std::string message;

  explicit operator bool() const { return ok; }
};

// One item and its options. An answer byte equal to an option's code chooses
// that option; any other byte (such as an omitted answer) chooses none.
struct Item {
  std::string label;
  bool multipleChoice = true;  // one right answer; otherwise a scale item
  std::string codes;           // one answer byte per option, in option order, at most 20
  std::vector<float> weights;  // the score of each option, finite
  std::vector<std::string> optionLabels;  // one per option, or none (the codes label them)
  int key = 0;  // multiple choice: the index of the right answer among the options
};

// The answers: `examinees` rows of `items` answer bytes, laid end to end
// (row-major), one row per examinee in data order. The bytes stay the
// caller's and are read in place.
struct Answers {
  std::span<const unsigned char> bytes;
  std::size_t examinees = 0;
  std::size_t items = 0;
};

// The options of a run, checked as the batch run checks them.
struct Options {
  int displayValues = 51;   // 3..101
  float smoothing = 0.5f;   // > 0
  float lower = -2.5f;      // the lowest standard-normal display value
  float upper = 2.5f;       // the highest, above `lower`
  bool monotone = false;    // make right-answer curves non-decreasing
  // The examinees' test scores, one per examinee, in place of the scores of
  // the answers (as the batch run's input scores); empty: score the answers.
  std::vector<float> givenScores;
};

// Every result of an analysis, as the batch run computes and stores it.
struct Results {
  float smoothing = 0.0f;
  std::vector<float> normalValues;   // [D] the standard-normal display values
  std::vector<float> normalDensity;  // [D] the standard normal density there
  std::array<float, 5> normalReference{};  // the display scales' reference values:
  std::array<float, 5> scoreReference{};   // test scores at 5, 25, 50, 75, 95 percent
  std::array<float, 5> arcLengthReference{};

  // Per option, [O x D]: the smoothed and the binned option curves,
  // thousandths.
  std::vector<std::int32_t> curves;
  std::vector<std::int32_t> binnedCurves;
  // Per option, [O x 6]: the logistic-quadratic a, b, c on the standard-normal
  // scale, then on the expected-score scale.
  std::vector<float> quadraticCoefficients;

  // Per item, [I x D]: the expected item score and its standard error
  // (thousandths).
  std::vector<float> expectedItemScores;
  std::vector<std::int32_t> itemScoreErrors;
  // Per item, [I x 3]: the three-parameter logistic a, b, c; 0, 0, 0 for a
  // scale item.
  std::vector<float> logistic3;

  // The test, [D] each.
  std::vector<float> expectedTotal;         // expected total score, thousandths
  std::vector<float> totalVariance;         // its variance, thousandths
  // Slope of the expected total score against the standard-normal display
  // values, in thousandths of a score point per unit (as expectedTotal).
  std::vector<float> expectedSlope;
  std::vector<float> expectedScoreValues;   // expected total score in score units
  std::vector<float> expectedScoreDensity;  // its density
  float expectedMean = 0.0f;                // mean and standard deviation of the
  float expectedStandardDeviation = 0.0f;   // expected total score
  bool monotone = true;                     // whether the expected total score rises
  std::vector<float> arcLength;             // the arc-length scale
  std::vector<float> arcLengthDensity;      // its density
  std::vector<float> normalInformation;     // test information, standard-normal scale
  std::vector<float> expectedScoreInformation;  // on the expected-score scale
};

// The examinees as the analysis ranked them, [E] each, in data order; empty
// for an analysis read from a project file.
struct Ranking {
  std::vector<float> testScores;    // the scores the ranking started from
  std::vector<std::int32_t> rank;   // 1 (lowest tie-broken score) to E
  std::vector<float> normalScores;  // the rank-based normal scores
  // The fingerprint of the answers ranked (answersFingerprint): results per
  // examinee are given only for these answers, in this order.
  std::uint64_t answersFingerprint = 0;
};

// Marks a statistic that is undefined or does not apply.
inline constexpr double undefined = std::numeric_limits<double>::quiet_NaN();

// The examinees who gave one answer: an option's code, or none.
struct AnswerStatistics {
  std::uint64_t count = 0;
  double proportion = 0.0;           // of all examinees
  double meanCriterion = undefined;  // mean test score of those who gave it
  // Correlation of giving it with the rest score (point-biserial).
  double restCorrelation = undefined;
  // The item's flags about this answer, in words (an option's rules, or
  // the omitted answers' share), as the option table of
  // marlowen-batch --item-statistics writes them.
  std::vector<std::string> flags;
};

// An item's classical statistics, with the test scores as the criterion
// (the rest score leaves the item's own score out of a computed test score).
struct ItemStatistics {
  std::uint64_t answered = 0;  // examinees whose answer is one of the item's codes
  std::uint64_t omitted = 0;   // the others
  double mean = 0.0;           // of the item score, an omitted answer scoring 0
  double standardDeviation = 0.0;  // n - 1 in the denominator
  double proportionRight = undefined;  // multiple choice: the right answer's proportion
  double itemTotal = undefined;        // correlation of the item score with the test score
  double itemRest = undefined;         // and with the rest score
  double alphaIfDeleted = undefined;   // Cronbach's alpha of the other items
  std::vector<AnswerStatistics> options;  // in option order
  AnswerStatistics omittedAnswers;
  std::vector<std::string> flags;  // each rule the item breaks, in words
};

// The test score's statistics.
struct TestStatistics {
  double mean = 0.0;
  double standardDeviation = 0.0;  // n - 1 in the denominator
  double alpha = undefined;          // Cronbach's alpha
  double standardError = undefined;  // of measurement
};

// An analysis: its items, its results and its examinees.
struct Analysis {
  std::string title;  // a project's titles; empty for answers in memory
  std::string subtitle;
  std::size_t examinees = 0;
  std::vector<Item> items;
  Results results;
  Ranking ranking;
  // The item analysis of the answers, as marlowen-batch --item-statistics
  // writes it. A project file does not hold it: for an analysis read from
  // one, itemStatistics is empty and testStatistics keeps its defaults.
  std::vector<ItemStatistics> itemStatistics;
  TestStatistics testStatistics;
  // Whether the run made the right answers' curves non-decreasing (the
  // option monotone); false for an analysis read from a project file.
  bool monotoneCurves = false;
};

// Analyses `answers` (one answer byte per item of `items`) with `options`
// exactly as the batch run analyses a project holding the same answers,
// items and options, and fills `analysis`. An expected total score that does
// not rise ends nothing (the batch run would ask whether to go on): its
// results then say monotone = false. Refuses, with the batch run's message:
// options it would refuse, items it would refuse (over 20 options, a key that
// is not an option, weights that are not finite or allow total scores the
// analysis cannot hold), fewer than 2 examinees, scores that do not vary,
// given scores of the wrong count or out of range, and every failure of the
// analysis itself. Requires `answers` to hold examinees x items bytes and
// `items` to describe answers.items items; both are checked. On a refusal
// `analysis` is left as it was. Besides the results of the batch run's
// analysis it holds the item analysis of the answers.
Status analyse(const Answers& answers, const std::vector<Item>& items, const Options& options,
               Analysis& analysis);

// Reads an analysed project file: its items and every result stored in it,
// with the results the file does not store (slope, moments, monotone, the
// three-parameter logistic parameters) computed from what it stores exactly
// as the analysis computed them. Results are those the analysis stored, value
// for value. Refuses a file the batch run would refuse and one that holds no
// results. The ranking is left empty.
Status readProject(const std::string& path, Analysis& analysis);

// One candidate of the smoothing suggestion.
struct SmoothingCandidate {
  float smoothing = 0.0f;
  bool usable = false;     // false when the analysis would refuse its kernel weights
  double criterion = 0.0;  // the leave-one-out log-likelihood; 0 when not usable
};

// The smoothing suggestion, as marlowen-batch --suggest-smoothing prints it.
struct SmoothingSuggestion {
  std::vector<SmoothingCandidate> candidates;  // 0.05, 0.10, ..., 1.50
  std::uint64_t answersScored = 0;  // answers that match an option
  double ruleOfThumb = 0.0;         // 1.06 E^(-1/5)
  int best = -1;                    // index of the best candidate; -1 when none
};

// Scores every candidate smoothing parameter for `answers`, ranked and binned
// on the display values of `options` as analyse would rank and bin them
// (`options.smoothing` and `options.monotone` play no part). Refuses what
// analyse refuses before its curves.
Status suggestSmoothing(const Answers& answers, const std::vector<Item>& items, const Options& options,
                        SmoothingSuggestion& suggestion);

// Where the maximum of an examinee's likelihood lies.
enum class TraitMaximum {
  inside,  // between the ends of the display values
  lower,   // at the lowest display value: the trait may lie further down
  upper,   // at the highest
  none,    // no answer matches an option
};

// How an examinee's trait is estimated, as marlowen-batch --trait names it.
enum class TraitMethod {
  maximumLikelihood,  // "mle": the likelihood's maximum, its error from the answered items' information
  expectedPosterior,  // "eap": the posterior mean under a standard normal prior, its deviation as the error
};

// Every examinee's trait estimate, [E] each, in data order, as
// marlowen-batch --examinee-scores writes them; NaN where the file leaves a
// field empty.
struct ExamineeScores {
  std::vector<double> trait;
  std::vector<double> standardError;
  std::vector<double> expectedScore;
  std::vector<TraitMaximum> maximum;
};

// A 64-bit fingerprint of `answers`: their counts and every byte in place.
// Answers that differ anywhere (rows in another order, one answer changed)
// have different fingerprints but for a chance of one in 2^64.
std::uint64_t answersFingerprint(const Answers& answers);

// Estimates the trait of every examinee of `answers` under the smoothed
// curves of `analysis`, which analyse made from the same answers. Refuses an
// analysis without a ranking of these examinees, and answers whose
// fingerprint is not the ranking's (other answers, or the same in another
// row order), which would put every examinee's results on another's row.
// `method` as marlowen-batch --trait: the standard error is NaN only where
// the method gives none (maximum likelihood at an end of the display values).
Status examineeScores(const Answers& answers, const Analysis& analysis, TraitMethod method, ExamineeScores& scores);

}  // namespace marlowen::library
