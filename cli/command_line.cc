/*
 * Declares the options of the batch command line and turns the parsed result into the work the run
 * does on each project. batchCommandLine ties every option to a field of a CommandLine, so parsing
 * fills that object directly, and combinations that make no sense are refused as usage errors.
 * batchWorkOf is called after a successful parse and reads the same object to choose between
 * analysis, smoothing suggestion and group comparison. The long help texts at the top are printed
 * around the flag rules, which come from flagRulesHelp().
 */
#include "cli/command_line.h"

#include <cstdint>
#include <limits>

#include "app/examinee_file_run.h"
#include "app/extra_result_files.h"
#include "app/item_statistics_files.h"
#include "app/run_options.h"
#include "app/smoothing_suggestion_run.h"
#include "cli/flag_thresholds_option.h"
#include "cli/program_style.h"
#include "number_text/number_reading.h"
#include "result_files/flag_thresholds_file.h"

namespace marlowen {
namespace {

// The raw string ends at the first closing parenthesis directly followed by a double quote, so no
// help text here may contain that pair. File names and defaults in it are typed text that nothing
// in the code derives, so a change of behaviour has to be carried over by hand.
constexpr const char* description =
    R"(Analyses every project file named in LISTFILE, one path per line (the path
ends at the first blank; the rest of the line is a remark). A project file
(one that begins with the project identification text) given as LISTFILE is
analysed as a list that names it alone. For each project
it writes the quantile result file (base name + ".out"), the main result file
(base name + ".prb") and stores the results back into the project file. The
base name is the one the project file holds; a relative base name is taken
from the current directory, and the classical item analysis (base name +
"-items.csv" and "-options.csv"). With --examinee-scores it also writes every
examinee's trait estimate (base name + "-examinees.csv"); with --suggest-smoothing it analyses nothing, writes no file and prints, per
project, how well each smoothing parameter predicts the examinees' answers;
with --compare-groups it analyses nothing, leaves the project and its result
files as they are, and compares groups of examinees item by item (base name
+ "-groups-items.csv", "-groups-curves.csv", "-groups-options.csv" and
"-groups-settings.csv", and a summary per project on standard output).
)";

// The first part of the footer stops where the flag rules belong: its last sentence points to "the
// rules below", so flagRulesHelp() has to follow it directly. The suggestion's figures, as
// printed, mean 30 candidates (0.05 to 1.50 in steps of 0.05) and, for 1000 examinees, a rule of
// thumb of 1.06 x 0.251 = 0.27.
constexpr const char* footerBeforeFlags =
    R"(The display values are equally spaced on the standard normal scale from
the lower to the upper limit. The questions are "Monotonicity Check",
"Negative Variance Check" and "Result File Check"; without --yes or --no
one is asked when standard input is a terminal and answered No otherwise.

The option texts are converted and checked as the desktop program's options
dialog does (display values 3 to 101, smoothing parameter above 0, lower limit
below upper limit); a text that is not wholly a number is a usage error
(".5" and "5." are numbers; "1,5", " 1", "inf" and "nan" are not).

Smoothing suggestion (--suggest-smoothing): the examinees are scored,
ranked and put into one bin per display value as the analysis would do it
with the same options (--smoothing and --monotone play no part). Each
candidate h = 0.05, 0.10, ..., 1.50 is scored by the leave-one-out
log-likelihood of the examinees' answers:
  CV(h) = sum over examinees e and items i of log max(0.0005, P(a_ei)),
  P(a_ei) = the curve of the chosen option at e's display value, smoothed
            with bandwidth h with e taken out of its bin, rescaled over the
            item's options (answers that match no option are left out).
Per project it prints "key: value" lines (among them "best smoothing", the
h of highest CV, and "rule of thumb", 1.06 n^(-1/5) for n examinees), then
a tab-separated table with a header line: smoothing, criterion (CV),
per-answer (CV over the answers scored) and below-best (how far CV falls
short of the best), then an empty line. Read the table as: the higher the
criterion, the better the curves predict answers they did not see; a
below-best of a few units out of thousands is no real difference, and of
nearly equal values the larger smoothing gives the smoother curves.

Examinee scores (--examinee-scores): after each analysis, one row per
examinee in data order: examinee (from 1), score, rank (1 = lowest score),
normal_score, trait, standard_error, expected_score, maximum, method. The
log-likelihood of an examinee's answers under the project's smoothed
option curves P is
  L(t) = sum over items i of log max(0.0005, P_i(a_i | t))
(answers that match no option left out), each log P interpolated between
the display values by a monotone cubic spline (Fritsch-Carlson), so that L
is smooth. --trait mle (the default): the trait is where L is highest
(found exactly on the splines), standard_error = 1 / sqrt(I(trait)) with
  I(t) = sum over answered items i, answers c of P_ic(t) (d log P_ic / dt)^2
the test information of the answered items; at an end of the display
values no standard error is given. --trait eap: the trait is the mean of
the posterior exp(L(t)) phi(t) (standard normal prior, over the display
values' range) and standard_error its standard deviation, for every
examinee with an answer, those at an end included. expected_score is the
expected total score at the trait. maximum is "inside", "lower" or "upper"
(L is highest at an end of the display values: the trait may lie beyond
it), or "none" (no answer matched an option: no estimate). method is "mle"
or "eap".

Item statistics (written with every analysis): after it, the answers are
read once more and the test scores the analysis started from are the
criterion; the rest score is the score without the item's own (with
--input-scores: the given score). base name + "-items.csv" has one row per
item: item (its number), item_name (its name, as the project holds it),
item_label (its full label from the import's labels table, base name +
"-labels.csv", when that is there; else the project's), item_type,
option_count, key (right answer's option
number), answered, omitted (answers that match no option; they score 0),
mean and sd (n - 1) of the item score, proportion_right (multiple choice),
item_total and item_rest (Pearson correlations), alpha_if_deleted
(Cronbach's alpha of the other items) and flags. base name + "-options.csv"
has per item one row per option and one "omitted" row: count, proportion of
all examinees, mean_criterion of those who chose it, option_rest (its
point-biserial correlation with the rest score) and flags. A correlation
with a score that does not vary is empty. The flags are in words in the
files, by the rules below.
)";

// Opens with a line break so that the group comparison starts on a new line whatever the flag
// rules end with. Two examples of the printed rules: an item scored 0 to 4 has a score range of 4,
// so its area_class B starts at an area of 0.20 and C at 0.40; an mh_delta of -1.8 with standard
// error 0.4 is C-, as 1.8 >= 1.5 and 0.8 > 1.645 x 0.4 = 0.658.
constexpr const char* footerAfterFlags =
    R"(
Group comparison (--compare-groups): each examinee's group comes from
--groups FILE (a CSV with a header row and one row per examinee in data
order, the group in its last cell), or else from base name + "-groups.csv"
(what marlowen-import --group-column writes: examinee,group). An empty group
puts the examinee in no group. The file must have one row per examinee and
name at least 2 groups, each of at least 50 examinees; the reference group
is --reference GROUP (a group's name, or the value a value label stands
for), or else the largest; one that names no group is refused with the list
of the groups there are. All examinees are scored, ranked
and binned together exactly as the analysis does (one common scale); then
every group's option curves are estimated with the analysis's display
values, kernel weights and --monotone, and each group's expected item score
from them. An analysed project keeps the smoothing and display values its
analysis stored (the options name them only for projects without results);
base name + "-groups-settings.csv" states the scale used. Per item and
focal group (every group but the reference):
  signed_area   = sum over display values k of w_k (E_f(k) - E_r(k)),
  unsigned_area = sum over k of w_k |E_f(k) - E_r(k)|,
where E_f, E_r are the focal and reference expected item scores and w_k the
share of the focal group's examinees in display bin k; negative: the item is
harder for the focal group. Their standard errors come from --replicates N
bootstrap replicates (default 200; below 2: none), each drawing every
group's examinees anew with replacement from its own counts per display bin
and answer, from a generator seeded with --seed N (default 1): the same seed
gives the same figures. signed_area_p and unsigned_area_p: the share of as
many replicates drawn without a difference (every group's examinees of a
display bin answering as all examinees of that bin do) whose area reaches
the observed one (the signed area by its size). area_class: per area A
unless p < 0.05, then B from 0.05 and C from 0.10 times the item's score
range (from the lower of 0 and its smallest option weight to its largest);
the larger class of
the two areas, followed by "-" (harder for the focal group) or "+" when the
signed area reaches it, by nothing when only the unsigned area does (the
curves cross).
For multiple-choice items, the Mantel-Haenszel common odds ratio alpha
(reference over focal) of the right answer over the strata of equal total
score, mh_delta = -2.35 ln(alpha) with its standard error (from the
Robins-Breslow-Greenland variance of ln(alpha)), and the class:
  A  |delta| < 1, or |delta| <= 1.96 se (not significantly different from 0)
  C  |delta| >= 1.5 and |delta| - 1 > 1.645 se (significantly above 1)
  B  otherwise,
followed by "-" when the item favours the reference group (delta < 0) and
"+" when it favours the focal group. Also for multiple-choice items, the
logistic regression of the right answer on the total score S and the group
G: lr_uniform_chisq (model S + G over S) and lr_nonuniform_chisq (S + G +
S x G over S + G) with their one-degree p values, lr_delta_r2 (Nagelkerke's
R-squared of the last model minus the first) and lr_class: A when
lr_delta_r2 < 0.035 or the two-degree test p >= 0.05, C from 0.070, B
otherwise. For scale items, Mantel's test for ordered answers (item score =
option weight) over the same strata, mantel_chisq and mantel_p, the
standardized mean difference smd, smd_effect = smd over the item score's
standard deviation, and smd_class: AA when p >= 0.05 or |smd_effect| <=
0.17, CC when |smd_effect| > 0.25, BB otherwise, "-" when harder for the
focal group. Purification (unless --no-purify): while any check classes
an item B or C, the examinees are scored again without those items and the
comparison is made again on that score, at most 3 times more, until a
comparison finds exactly the items it left out (not when more than half of
the items are found; never with --input-scores). base name + "-groups-items.csv" has one
row per item and focal group: item, item_name, item_label, focal_group,
reference_group, focal_n, reference_n, signed_area, unsigned_area,
signed_area_se, unsigned_area_se, signed_area_p, unsigned_area_p,
area_class, mh_alpha, mh_delta, mh_delta_se, mh_class, lr_uniform_chisq,
lr_uniform_p, lr_nonuniform_chisq, lr_nonuniform_p, lr_delta_r2, lr_class,
mantel_chisq, mantel_p, smd, smd_effect, smd_class, left_out_of_matching
("yes" for the items the last matching score left out). base name + "-groups-curves.csv" has every group's
expected item score: item, item_name, item_label, group, display_value,
expected_score; base name + "-groups-options.csv" every group's smoothed
option curves: item, item_name, item_label, option, group, display_value,
probability. The
summary prints the groups, the rules and the rows either check classes B
or C, largest unsigned area first.

A message box prints its caption and text on standard error. When a file
cannot be opened the message says which folder it was looked for in (and
which line of LISTFILE named a project), and the program asks for another
path if standard input is a terminal (an empty line cancels) and cancels
otherwise. A question answered No for want of a terminal says so. After
the end notice, one line per project names its result files, and one line
gives the command that makes a project's report (marlowen-report). Progress goes to
standard output: a bar with the project path on a terminal, otherwise one
line per analysed project; with --suggest-smoothing or --compare-groups
standard output holds the tables only.

Every file is written beside its old one and renamed into place when it is
complete, so a full disk, a file-size limit or a kill leaves the old file or
the new one whole. One run at a time analyses a project: a run holds the
lock file .NAME.lock beside it until its results are written back, and a
second run that reaches it ends with the error notice "Project file NAME is
in use by another run" before writing anything.

Exit status:
  0  every project was analysed ("Analysis of data is finished"), or
     every suggestion printed ("Smoothing suggestion is finished"), or
     every comparison written ("Group comparison is finished")
  1  an error notice ended the run
  2  the command line was not understood
  3  the run was cancelled, or a question was answered No
  4  every project was analysed, but result files that could not be written
     are missing (a "Result File Check" answered Yes); the last message
     names them)";

// A check for a seed: a whole number from 0 to the largest 64-bit integer.
CLI::Validator seedNumber() {
  // An empty return accepts the text and a non-empty one is the error message, which is printed
  // after the option's name: --seed -3 gives --seed: "-3" is not a whole number from 0 to
  // 9223372036854775807. The empty second argument leaves the validator without a description, so
  // the help shows just the option's own type name.
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // The number read here serves the check alone and is dropped; the text stays unchanged and
        // the parser converts it for groups.seed itself. The sign needs its own test because -3 is
        // a readable integer.
        const NumberRead<std::int64_t> read = readInteger(text);
        if (read.ok() && read.value >= 0) return {};
        return "\"" + text + "\" is not a whole number from 0 to " +
               std::to_string(std::numeric_limits<std::int64_t>::max());
      },
      "");
}

}  // namespace

// The returned parser holds references to line and to its parts, in the bound options as well as
// in the callbacks. The caller must therefore keep line alive and in place until parsing is over,
// and may read its fields only afterwards.
std::unique_ptr<CLI::App> batchCommandLine(CommandLine& line) {
  auto app = std::make_unique<CLI::App>(description, "marlowen-batch");
  // The flag rules are fetched rather than typed, so the footer shows what flagRulesHelp() gives.
  // The added line break, after the one that ends the first part, makes an empty line before them.
  app->footer(std::string(footerBeforeFlags) + "\n" + flagRulesHelp() + footerAfterFlags);
  app->get_formatter()->column_width(24);
  addVersionFlag(*app);

  // The defaults must be in place before parsing: an option that is given overwrites its text and
  // one that is left out keeps it. Setting them later would wipe out what the user asked for.
  line.options.texts = defaultOptionTexts();
  OptionTexts& texts = line.options.texts;
  app->add_option("LISTFILE", line.listPath, "the list of project files")->required()->type_name("");
  // This option and the three after it are bound to texts, not numbers, so the checks judge what
  // was typed and the text itself is passed on. The limits the help names, such as 3 to 101
  // display values, are left to the later conversion of the option texts.
  app->add_option("--display-values", texts.displayCount, "number of display values (default 51)")
      ->check(wholeInteger())
      ->type_name("N");
  // A text that is no number, such as x, is a usage error here and ends the program before a run
  // starts.
  app->add_option("--smoothing", texts.smoothing, "smoothing parameter (default 0.50)")
      ->check(wholeNumber())
      ->type_name("H");
  app->add_option("--lower", texts.lowerLimit, "lowest display value (default -2.5)")
      ->check(wholeNumber())
      ->type_name("X");
  app->add_option("--upper", texts.upperLimit, "highest display value (default 2.5)")
      ->check(wholeNumber())
      ->type_name("X");
  app->add_flag("--input-scores", line.options.inputScores, "read the scores from base name + \".abi\"");
  app->add_flag("--monotone", line.options.monotone, "make right-answer curves monotonic");
  // The callback runs only when the flag is given. Without --yes and --no the policy keeps the
  // value that CommandLine starts with.
  CLI::Option* yes =
      app->add_flag_callback("--yes", [&line] { line.policy = QuestionPolicy::yes; }, "answer every question Yes");
  CLI::Option* no =
      app->add_flag_callback("--no", [&line] { line.policy = QuestionPolicy::no; }, "answer every question No");
  // One call is enough, since CLI11 records an exclusion on both options. Without it, both
  // callbacks would run for --yes --no and one answer would silently replace the other.
  yes->excludes(no);
  // The option pointers are kept because the rules between the modes can be stated only once the
  // options they name exist.
  CLI::Option* suggest = app->add_flag("--suggest-smoothing", line.suggestSmoothing,
                                       "print a smoothing suggestion per project; analyse nothing");
  CLI::Option* examinees =
      app->add_flag("--examinee-scores", line.examineeScores, "also write base name + \"-examinees.csv\"");
  // Every analysis writes the item analysis now; the flag stays for the
  // scripts that ask for it.
  CLI::Option* itemStatistics = app->add_flag("--item-statistics", line.itemStatistics,
                                              "accepted as before: every analysis writes base name + "
                                              "\"-items.csv\" and \"-options.csv\"");
  CLI::Option* flagThresholds = addFlagThresholdsOption(*app, line.flagThresholds);
  // Every name but eap becomes maximum likelihood here, which is right only because the check
  // below lets nothing but mle and eap through, and the parser runs checks before it calls this
  // function. A third method needs a change in both places.
  app->add_option_function<std::string>(
         "--trait",
         [&line](const std::string& name) {
           line.traitMethod = name == "eap" ? TraitMethod::expectedPosterior : TraitMethod::maximumLikelihood;
         },
         "the examinee file's trait estimate: mle (maximum likelihood, the default) or eap (posterior mean)")
      ->check(CLI::Validator(
          [](std::string& name) -> std::string {
            // The comparison is exact, so EAP in capitals is refused with the message "EAP" is not
            // mle or eap.
            return name == "mle" || name == "eap" ? "" : "\"" + name + "\" is not mle or eap";
          },
          ""))
      ->type_name("METHOD")
      ->needs(examinees);
  // A suggestion analyses nothing, so options that shape an analysis's files are refused beside it
  // instead of being ignored. --trait needs no line of its own: it requires --examinee-scores,
  // which is excluded here.
  suggest->excludes(examinees);
  suggest->excludes(itemStatistics);
  suggest->excludes(flagThresholds);
  CLI::Option* compare = app->add_flag("--compare-groups", line.compareGroups,
                                       "compare groups of examinees item by item; analyse nothing");
  // Makes the modes exclusive, so that the order of the tests in batchWorkOf does not matter for a
  // parsed line. As exclusions work both ways, the message may name the options in the other
  // order, as in "--suggest-smoothing excludes --compare-groups".
  compare->excludes(suggest);
  compare->excludes(examinees);
  compare->excludes(itemStatistics);
  compare->excludes(flagThresholds);
  GroupComparisonRequest& groups = line.groups;
  // needs(compare), here and on the four options below, makes their use without --compare-groups a
  // usage error. batchWorkOf reads line.groups for a comparison only, so they would otherwise have
  // no effect and the user would not be told.
  app->add_option("--groups", groups.groupFile, "each examinee's group (default base name + \"-groups.csv\")")
      ->type_name("FILE")
      ->needs(compare);
  app->add_option("--reference", groups.reference, "the reference group (default the largest)")
      ->type_name("GROUP")
      ->needs(compare);
  // Both checks have to pass: the text must be a whole number and its value must lie from 0 to
  // 100000, both ends included. The emptied description keeps the range check's own wording out of
  // the help, where the option's text already gives the limits. Without the option, the count is
  // the one GroupComparisonRequest starts with.
  app->add_option("--replicates", groups.replicates, "bootstrap replicates, 0 to 100000 (default 200)")
      ->check(wholeInteger())
      ->check(CLI::Range(0, 100000).description(""))
      ->type_name("N")
      ->needs(compare);
  // No default is set here; the seed that the help calls the default has to agree with the initial
  // value in GroupComparisonRequest.
  app->add_option("--seed", groups.seed, "seed of the bootstrap, 0 or more (default 1)")
      ->check(seedNumber())
      ->type_name("N")
      ->needs(compare);
  // Purification is on unless this flag clears it, hence a callback that stores false. Capturing
  // groups by reference captures line.groups itself, not the local name, so the callback stays
  // valid after this function has returned.
  app->add_flag_callback("--no-purify", [&groups] { groups.purify = false; },
                         "match on the whole total score, keeping the items found to differ")
      ->needs(compare);
  return app;
}

// The work returned keeps a reference to tables in the suggestion and comparison modes, so that
// stream must outlive the run. Everything taken from line is copied, so line itself need not.
BatchWork batchWorkOf(const CommandLine& line, std::ostream& tables) {
  // All modes start from the analysis's work and replace only what differs. A field that a branch
  // leaves alone keeps the analysis's value, so a new field of BatchWork has to be considered for
  // the two other modes as well.
  BatchWork work = analysisWork();
  if (line.suggestSmoothing) {
    work.perProject = [&tables](RunInterface& ui, const AnalysisSettings& settings, ProjectSet& project) {
      return suggestSmoothing(ui, settings, project, tables);
    };
    work.finishedText = "Smoothing suggestion is finished";
    // The suggestion only reads the projects and prints, so it asks for read-only access and,
    // below, names no result files. resultFiles is then empty and must be tested before it is
    // called.
    work.projectAccess = ProjectAccess::readOnly;
    work.resultFiles = nullptr;
  } else if (line.compareGroups) {
    // The request is copied into the function, so each project of the list is compared with the
    // same groups, seed and replicates, as they stood when the work was made.
    work.perProject = [&tables, request = line.groups](RunInterface& ui, const AnalysisSettings& settings,
                                                       ProjectSet& project) {
      return compareProjectGroups(ui, settings, project, request, tables);
    };
    work.finishedText = "Group comparison is finished";
    // Read-only access fits what the help promises: a comparison leaves the project as it is. It
    // does write files of its own, so unlike the suggestion it sets a function that names them.
    work.projectAccess = ProjectAccess::readOnly;
    work.resultFiles = groupComparisonFiles;
  } else {
    // The values are given by position, so their order must match the fields of ExtraResultFiles.
    // Both functions below copy this one object, which keeps the files listed in step with the
    // files asked for.
    const ExtraResultFiles files{line.examineeScores, line.flagThresholds, line.traitMethod};
    work.perProject = [files](RunInterface& ui, const AnalysisSettings& settings, ProjectSet& project) {
      return analyzeWithExtraResultFiles(ui, settings, project, files);
    };
    // Lists the analysis's own files first and adds the examinee file only when --examinee-scores
    // asked for it; otherwise the list would name a file that this run was not told to write.
    work.resultFiles = [files](const ProjectSet& project) {
      std::vector<std::string> written = analysisResultFiles(project);
      if (files.examineeScores) written.push_back(examineeFilePath(project));
      return written;
    };
  }
  // Set after the branches because it holds for all three modes: a project file given as LISTFILE
  // counts as a list that names it alone.
  work.projectFileAsList = true;
  return work;
}

}  // namespace marlowen
