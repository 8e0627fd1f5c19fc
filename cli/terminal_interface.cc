/*
 * Plays the user's part in a batch run: questions, messages and progress become text on streams,
 * and answers come from the setup or from input lines. Every message passes through showMessage,
 * which first closes an open progress bar so the text starts on its own line. The progress
 * position and project path are kept between calls, since each redraw of the bar needs both.
 * chooseFileAgain hands over the path that the preceding retry question read, so it belongs after
 * a retry that returned true. Finished projects pile up in a list from which resultSummary builds
 * its closing text.
 */
#include "cli/terminal_interface.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "cli/program_style.h"

namespace marlowen {
namespace {
constexpr int barWidth = 20;
}

TerminalInterface::TerminalInterface(Setup setup, std::istream& in, std::ostream& out,
                                     std::ostream& err)
    : setup_(std::move(setup)), in_(in), out_(out), err_(err) {}

std::string TerminalInterface::chooseListFile(const std::string&, const std::string&,
                                              const std::string&) {
  return setup_.listPath;
}

std::string TerminalInterface::chooseFileAgain() { return retryPath_; }

void TerminalInterface::setProgress(int position) {
  // Compared before progress_ is overwritten, so a repeated 100 does not report the same project
  // twice; a lower position in between makes the next 100 count again.
  const bool finishedProject = position == 100 && progress_ != 100;
  progress_ = position;
  if (!setup_.showProgress) return;
  if (setup_.outputIsTerminal) {
    if (position == 0) {
      endBar();
    } else {
      drawBar();
      if (finishedProject) endBar();
    }
  } else if (finishedProject) {
    out_ << "Analysed " << projectPath_ << '\n' << std::flush;
  }
}

void TerminalInterface::showProjectPath(const std::string& path) {
  projectPath_ = path;
  if (setup_.showProgress && setup_.outputIsTerminal) drawBar();
}

bool TerminalInterface::askRetry(const std::string& text, const std::string& caption, MessageIcon icon) {
  return askRetryWithDetail(text, "", caption, icon);
}

bool TerminalInterface::askRetryWithDetail(const std::string& text, const std::string& detail,
                                           const std::string& caption, MessageIcon) {
  // Printed before the terminal check, so a pipeline still learns of the failure. The Yes/No
  // policy plays no part here: it cannot supply a path.
  showMessage(caption, detail.empty() ? text : text + " (" + detail + ")");
  if (!setup_.inputIsTerminal) return false;
  retryPath_ = prompt("Another path (an empty line cancels): ");
  return !retryPath_.empty();
}

void TerminalInterface::showError(const std::string& text) { showMessage("Error", text); }

bool TerminalInterface::askYesNo(const std::string& text, const std::string& caption) {
  const bool answeredNoForWantOfTerminal = setup_.policy == QuestionPolicy::ask && !setup_.inputIsTerminal;
  // The answer belongs to the question, on its first line; a line below
  // it says why it was asked (a file and the cause).
  const std::size_t questionEnd = std::min(text.find('\n'), text.size());
  // The note goes between question and cause: "Go on?\nx.qv" becomes "Go on? (answered No:
  // ...)\nx.qv". Without a line break questionEnd is the text's size, and the second substr is
  // empty.
  showMessage(caption, answeredNoForWantOfTerminal
                           ? text.substr(0, questionEnd) +
                                 " (answered No: no terminal to ask; --yes or --no answers this question)" +
                                 text.substr(questionEnd)
                           : text);
  switch (setup_.policy) {
    case QuestionPolicy::yes:
      return true;
    case QuestionPolicy::no:
      return false;
    case QuestionPolicy::ask:
      break;
  }
  if (answeredNoForWantOfTerminal) return false;
  // Unknown answers repeat the prompt. End of input reads as an empty line and so means No, which
  // keeps the loop from running forever on a closed stream.
  for (;;) {
    const std::string answer = prompt("Yes or No? [y/n] ");
    if (answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes") return true;
    if (answer.empty() || answer == "n" || answer == "N" || answer == "no" || answer == "No") {
      return false;
    }
  }
}

void TerminalInterface::showNotice(const std::string& text, const std::string& caption) {
  showMessage(caption, text);
}

OptionsAnswer TerminalInterface::askOptions(const OptionTexts&) { return setup_.options; }

void TerminalInterface::projectDone(const std::string& projectPath, const std::vector<std::string>& resultFiles,
                                    bool holdsResults) {
  doneProjects_.push_back({projectPath, resultFiles, holdsResults});
}

std::string TerminalInterface::resultSummary(const std::string& reportProgram) const {
  if (doneProjects_.empty()) return {};
  std::string summary;
  for (const auto& [project, files, holdsResults] : doneProjects_) {
    summary += "Result files of " + project + ":";
    for (std::size_t k = 0; k < files.size(); ++k) summary += (k == 0 ? " " : ", ") + files[k];
    if (files.empty()) summary += " none";
    summary += "\n";
  }
  const auto reportable = std::find_if(doneProjects_.begin(), doneProjects_.end(),
                                       [](const DoneProject& project) { return project.holdsResults; });
  if (reportable == doneProjects_.end()) return summary;
  // The wording follows the number of all finished projects, not of those with results.
  summary += std::string(doneProjects_.size() == 1 ? "Make its report with: " : "Make a project's report with: ") +
             shellQuoted(reportProgram) + " " + shellQuoted(reportable->path) + "\n";
  return summary;
}

void TerminalInterface::showMessage(const std::string& caption, const std::string& text) {
  endBar();
  err_ << caption << ": " << text << '\n' << std::flush;
}

std::string TerminalInterface::prompt(const std::string& prompt) {
  err_ << prompt << std::flush;
  std::string line;
  if (!std::getline(in_, line)) return {};
  return line;
}

void TerminalInterface::drawBar() {
  // Integer division rounds down: 57 gives 11 marks and 9 blanks. Positions must stay within 0 to
  // 100, or a string length could turn negative.
  const int filled = progress_ * barWidth / 100;
  // The carriage return overwrites the previous bar, and the closing escape sequence erases what a
  // longer path left behind.
  out_ << "\r[" << std::string(filled, '#') << std::string(barWidth - filled, ' ') << "] ";
  out_.width(3);
  out_ << progress_ << "%  " << projectPath_ << "\x1b[K" << std::flush;
  barShown_ = true;
}

void TerminalInterface::endBar() {
  // Without this check each message would put an empty line into the output, even in a pipeline,
  // where no bar is drawn.
  if (!barShown_) return;
  out_ << '\n' << std::flush;
  barShown_ = false;
}

}  // namespace marlowen
