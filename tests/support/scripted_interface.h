#pragma once

#include <deque>
#include <string>
#include <vector>

#include "app/run_interface.h"

namespace marlowen::testing {

// A run interface that answers from a script and records what the run showed.
// Every message box is recorded as "<kind> <caption>: <text>" with kind
// error, notice, question or retry; the file box as "path <text>".
class ScriptedInterface : public RunInterface {
 public:
  std::string listPath;
  OptionsAnswer options;                // returned by the options dialog
  std::deque<bool> yesNoAnswers;        // answers in turn; No once they run out
  std::deque<std::string> retryPaths;   // a retry question is answered Retry with the next path
  std::vector<std::string> messages;    // every message box and file-box text, in order
  std::vector<int> progress;            // every position set
  OptionTexts offeredTexts;             // what the run put into the options dialog
  int keepResponsiveCalls = 0;
  bool listFolderNames = false;         // what namesFromListFolder says

  ScriptedInterface();

  // Only the message boxes, without the file-box entries.
  std::vector<std::string> boxes() const;

  std::string chooseListFile(const std::string& filterDescription, const std::string& filterPattern,
                             const std::string& proposedName) override;
  std::string chooseFileAgain() override;
  void setProgress(int position) override;
  void showProjectPath(const std::string& path) override;
  bool askRetry(const std::string& text, const std::string& caption, MessageIcon icon) override;
  void showError(const std::string& text) override;
  bool askYesNo(const std::string& text, const std::string& caption) override;
  void showNotice(const std::string& text, const std::string& caption) override;
  OptionsAnswer askOptions(const OptionTexts& defaults) override;
  void keepResponsive() override { ++keepResponsiveCalls; }
  bool namesFromListFolder() const override { return listFolderNames; }

 private:
  std::string pendingPath_;
};

}  // namespace marlowen::testing
