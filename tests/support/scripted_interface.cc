/*
 * Plays the user's part in a run: questions are answered from queues and fields filled beforehand,
 * and the text of each dialog goes into the shared `messages` log. An accepted retry parks its
 * path in `pendingPath_`, where the following chooseFileAgain picks it up, so the two calls work
 * as a pair.
 */
#include "tests/support/scripted_interface.h"

#include "app/run_options.h"

namespace marlowen::testing {

ScriptedInterface::ScriptedInterface() { options.texts = defaultOptionTexts(); }

std::vector<std::string> ScriptedInterface::boxes() const {
  std::vector<std::string> result;
  for (const std::string& message : messages) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "notice a: path b" is kept.
    if (message.rfind("path ", 0) != 0) result.push_back(message);
  }
  return result;
}

std::string ScriptedInterface::chooseListFile(const std::string& filterDescription,
                                              const std::string& filterPattern,
                                              const std::string& proposedName) {
  messages.push_back("list dialog " + filterDescription + " " + filterPattern + " " + proposedName);
  return listPath;
}

std::string ScriptedInterface::chooseFileAgain() { return pendingPath_; }

void ScriptedInterface::setProgress(int position) { progress.push_back(position); }

void ScriptedInterface::showProjectPath(const std::string& path) { messages.push_back("path " + path); }

bool ScriptedInterface::askRetry(const std::string& text, const std::string& caption,
                                 MessageIcon icon) {
  messages.push_back(std::string("retry ") + (icon == MessageIcon::stop ? "(stop) " : "") + caption +
                     ": " + text);
  // With two paths queued, two questions are answered Retry and the third is declined, which
  // leaves `pendingPath_` at the second path.
  if (retryPaths.empty()) return false;
  pendingPath_ = retryPaths.front();
  retryPaths.pop_front();
  return true;
}

void ScriptedInterface::showError(const std::string& text) { messages.push_back("error Error: " + text); }

bool ScriptedInterface::askYesNo(const std::string& text, const std::string& caption) {
  messages.push_back("question " + caption + ": " + text);
  if (yesNoAnswers.empty()) return false;
  // Copied out first, because pop_front destroys the element.
  const bool answer = yesNoAnswers.front();
  yesNoAnswers.pop_front();
  return answer;
}

void ScriptedInterface::showNotice(const std::string& text, const std::string& caption) {
  messages.push_back("notice " + caption + ": " + text);
}

OptionsAnswer ScriptedInterface::askOptions(const OptionTexts& defaults) {
  offeredTexts = defaults;
  return options;
}

}  // namespace marlowen::testing
