#pragma once

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "app/run_interface.h"

namespace marlowen {

// How the command line answers Yes/No questions.
enum class QuestionPolicy { ask, yes, no };

// The batch run's user interface on a terminal or in a pipeline. Message
// boxes print "caption: text" on `err`, a retry question "caption: text
// (detail)". Questions are answered by `policy`; with `ask` they are asked
// on `in` when it is a terminal and answered No otherwise, which the
// message then says. A retry question asks for another path on a terminal
// (an empty line cancels) and cancels otherwise. Progress goes to `out`, when shown: a
// bar with the project path on a terminal, one line per finished project
// otherwise.
class TerminalInterface : public RunInterface {
 public:
  struct Setup {
    std::string listPath;
    OptionsAnswer options;
    QuestionPolicy policy = QuestionPolicy::ask;
    bool inputIsTerminal = false;
    bool outputIsTerminal = false;
    bool showProgress = true;  // false: nothing but what the run itself writes goes to `out`
  };

  TerminalInterface(Setup setup, std::istream& in, std::ostream& out, std::ostream& err);

  std::string chooseListFile(const std::string& filterDescription, const std::string& filterPattern,
                             const std::string& proposedName) override;
  std::string chooseFileAgain() override;
  void setProgress(int position) override;
  void showProjectPath(const std::string& path) override;
  bool askRetry(const std::string& text, const std::string& caption, MessageIcon icon) override;
  bool askRetryWithDetail(const std::string& text, const std::string& detail, const std::string& caption,
                          MessageIcon icon) override;
  void showError(const std::string& text) override;
  bool askYesNo(const std::string& text, const std::string& caption) override;
  void showNotice(const std::string& text, const std::string& caption) override;
  OptionsAnswer askOptions(const OptionTexts& defaults) override;
  void projectDone(const std::string& projectPath, const std::vector<std::string>& resultFiles,
                   bool holdsResults) override;

  // What to print after the end notice: a line "Result files of PROJECT:
  // FILE, FILE" per project the run told of, then one that gives the command
  // making the report of the first that holds analysis results,
  // `reportProgram` followed by its path (both quoted for a shell where
  // needed), unless none holds them. Empty when no project was done.
  std::string resultSummary(const std::string& reportProgram) const;

 private:
  void showMessage(const std::string& caption, const std::string& text);
  // Reads one line from the terminal after `prompt`; empty at end of input.
  std::string prompt(const std::string& prompt);
  void drawBar();
  void endBar();

  Setup setup_;
  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  std::string retryPath_;
  std::string projectPath_;
  struct DoneProject {
    std::string path;
    std::vector<std::string> resultFiles;
    bool holdsResults = false;
  };
  std::vector<DoneProject> doneProjects_;
  int progress_ = 0;
  bool barShown_ = false;
};

}  // namespace marlowen
