// One whole Analyze run through the real menu, dialogs and message boxes of
// the main window, on two small projects: the list file is chosen, the
// options confirmed with Enter, a missing project chosen again through the
// retry question, the second project found from the list file's folder
// (which is not the current directory) by its relative name and relative
// base, and the run ends with the "Finished" notice, the result files
// written, and the offer to show the last project's results taken.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QTest>
#include <filesystem>

#include "project/project_file.h"
#include "tests/support/project_builder.h"
#include "tests/support/synthetic_project.h"
#include "ui/marlowen_main.h"
#include "ui/modal_driver.h"
#include "ui/results_window.h"

namespace marlowen {
namespace {

// Counts the paint events of a widget.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST(WholeRun, AnalyzeRunsTheListThroughTheRealDialogs) {
  testing::TempDir dir;
  for (const std::string name : {"a", "b"}) {
    testing::ProjectPlan plan = testing::mixedProject(6, 3, 300, name == "a" ? dir.file(name) : name);
    plan.displayCount = 31;
    testing::writeFile(dir.file(name + ".qv"), testing::projectBytes(plan));
    testing::writeFile(dir.file(name + ".exo"), testing::simulateAnswers(plan.items, 300, 7));
  }
  testing::writeFile(dir.file("list.txt"),
                     dir.file("missing.qv") + " first project\nb.qv\n");
  ASSERT_NE(std::filesystem::current_path(), dir.path());

  std::unique_ptr<MarlowenMain> window = MarlowenMain::create(builtInResources());
  ASSERT_NE(window, nullptr);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  auto* bar = window->findChild<QProgressBar*>("AnalysisProgressBar");
  auto* fileBox = window->findChild<QLineEdit*>("FileTextBox");
  std::vector<int> progress;
  QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) { progress.push_back(value); });
  PaintCounter barPaints;
  bar->installEventFilter(&barPaints);

  ModalDriver driver;
  driver.then([&](QWidget& modal) { chooseInFileDialog(modal, QString::fromStdString(dir.file("list.txt"))); });
  driver.then([&](QWidget& modal) {
    // While the run is under way the window neither closes nor starts a
    // second run.
    EXPECT_FALSE(window->close());
    window->menuBar()->actions().at(0)->trigger();
    EXPECT_EQ(modal.windowTitle(), "Analysis Options");
    EXPECT_EQ(modal.findChild<QLineEdit*>("NvalBox")->text(), "51");
    EXPECT_EQ(modal.findChild<QLineEdit*>("HBox")->text(), "0.50");
    EXPECT_EQ(modal.findChild<QLineEdit*>("SNLowerLimit")->text(), "-2.5");
    EXPECT_EQ(modal.findChild<QLineEdit*>("SNUpperLimit")->text(), "2.5");
    QTest::keyClick(modal.findChild<QLineEdit*>("HBox"), Qt::Key_Return);
  });
  driver.then([](QWidget& modal) { pressMessageButton(modal, QMessageBox::Retry); });
  driver.then([&](QWidget& modal) { chooseInFileDialog(modal, QString::fromStdString(dir.file("a.qv"))); });
  int paintsBeforeFinished = 0;
  driver.then([&](QWidget& modal) {
    // The window shows where the run stands while the notice is up.
    EXPECT_EQ(bar->value(), 100);
    EXPECT_EQ(fileBox->text().toStdString(), dir.file("b.qv"));
    paintsBeforeFinished = barPaints.paints;
    EXPECT_FALSE(window->close());
    pressMessageButton(modal, QMessageBox::Ok);
  });
  driver.then([](QWidget& modal) { pressMessageButton(modal, QMessageBox::Yes); });
  driver.start();

  // A real click on the menu entry: the run happens inside it.
  QMenuBar* menu = window->menuBar();
  const QPoint analyze = menu->actionGeometry(menu->actions().at(0)).center();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, menu->mapTo(window.get(), analyze));

  EXPECT_TRUE(driver.done());
  EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join("; ").toStdString();
  EXPECT_EQ(driver.seen, (QStringList{"AnalyzeFile", "Analysis Options",
                                      "Input file error: Unable to open file " +
                                          QString::fromStdString(dir.file("missing.qv")),
                                      "NewFile", "Finished: Analysis of data is finished",
                                      "Results: Show the results of " + QString::fromStdString(dir.file("b.qv")) +
                                          "?"}));
  const auto* results = window->findChild<ResultsWindow*>("ResultsWindow");
  ASSERT_NE(results, nullptr);
  EXPECT_TRUE(results->isVisible());
  EXPECT_EQ(results->windowTitle(), "Results - b.qv");
  EXPECT_EQ(progress, (std::vector<int>{10, 30, 40, 50, 60, 70, 80, 90, 100,  //
                                        10, 30, 40, 50, 60, 70, 80, 90, 100, 0}));
  EXPECT_GE(paintsBeforeFinished, 10);  // painted while the run went on
  EXPECT_EQ(fileBox->text().toStdString(), dir.file("b.qv"));
  EXPECT_TRUE(window->isVisible());
  for (const std::string name : {"a", "b"}) {
    EXPECT_GT(std::filesystem::file_size(dir.file(name + ".out")), 0u) << name;
    EXPECT_GT(std::filesystem::file_size(dir.file(name + ".prb")), 0u) << name;
    ProjectRecords records;
    ASSERT_TRUE(readProject(dir.file(name + ".qv"), ProjectAccess::readOnly, records).ok());
    EXPECT_TRUE(records.header.resultsPresent) << name;
    EXPECT_EQ(records.header.displayCount, 51) << name;
  }
}

}  // namespace
}  // namespace marlowen
