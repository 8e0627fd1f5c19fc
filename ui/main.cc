/*
 * Starts the desktop program: Qt takes its own options first, the rest is parsed as the command
 * line, and the optional project path goes to ApplicationClass, whose result becomes the exit
 * code.
 */
#include <QApplication>
#include <iostream>

#include "cli/program_style.h"
#include "plots/offscreen_gui.h"
#include "ui/application_class.h"

namespace {

constexpr const char* description =
    R"(The desktop program of Marlowen: Analyze runs the analysis of a list of
projects, Results shows the items and plots of an analysed project. Given an
analysed project file PROJECT, it opens with PROJECT's results shown. Qt's
own options, such as -platform, are taken as well.
)";

}  // namespace

int main(int argc, char** argv) {
  marlowen::reportFileSizeLimitAsWriteFailure();
  marlowen::quietRuntimeFolderNote();
  // Takes Qt's own options out of argv.
  QApplication application(argc, argv);
  CLI::App commandLine(description, "marlowen");
  marlowen::addVersionFlag(commandLine);
  std::string project;
  commandLine.add_option("PROJECT", project, "an analysed project file (.qv) whose results to show")->type_name("");
  // A status ends the program here, with that status as exit code and before a window is made.
  // Without one, `project` holds the path, or stays empty when none was given.
  if (const auto status = marlowen::parseArguments(commandLine, marlowen::argumentsOf(argc, argv), std::cout,
                                                   std::cerr)) {
    return *status;
  }
  return marlowen::ApplicationClass(marlowen::builtInResources(), project).execute();
}
