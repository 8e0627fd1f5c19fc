// The results window on the shipped example project, analysed in a copy:
// what each plot holds as the user chooses items, plots and scales, the
// legend and the read-out under the pointer, the exported files and the
// report; and the main window's way to it, which refuses a project without
// results.
#include "ui/results_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "plots/chart_painter.h"
#include "project/project_file.h"
#include "tests/support/analysed_project.h"
#include "tests/support/project_builder.h"
#include "ui/application_class.h"
#include "ui/chart_view.h"
#include "ui/marlowen_main.h"
#include "ui/modal_driver.h"
#include "ui/test_controls.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;

constexpr int exampleItems = 13;
constexpr int displayValues = 51;  // the analysis's default

class ResultsWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new testing::TempDir;
    project = new std::string(testing::analyseExampleCopy(dir->path()));
  }
  static void TearDownTestSuite() {
    delete project;
    delete dir;
  }

  void SetUp() override {
    std::string problem;
    window = ResultsWindow::open(*project, nullptr, problem);
    ASSERT_NE(window, nullptr) << problem;
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  }
  void TearDown() override { delete window; }

  // Chooses row `row` of the item list: 0 the whole test, then the items.
  void chooseRow(int row) {
    auto* list = control<QTreeWidget>(*window, "ItemList");
    list->setCurrentItem(list->topLevelItem(row));
  }
  QStringList tabs() const {
    QStringList names;
    auto* bar = window->findChild<QTabBar*>("PlotTabs");
    for (int k = 0; k < bar->count(); ++k) names << bar->tabText(k);
    return names;
  }
  void chooseTab(const QString& name) {
    auto* bar = window->findChild<QTabBar*>("PlotTabs");
    bar->setCurrentIndex(static_cast<int>(tabs().indexOf(name)));
  }
  void chooseScale(int index) { control<QComboBox>(*window, "ScaleBox")->setCurrentIndex(index); }
  // The series that have a line, as the plot shows them.
  std::vector<const Series*> curves() const {
    std::vector<const Series*> found;
    for (const Series& series : window->shownChart().series) {
      if (!series.y.empty()) found.push_back(&series);
    }
    return found;
  }
  static ProjectRecords records() {
    ProjectRecords read;
    EXPECT_TRUE(readProject(*project, ProjectAccess::readOnly, read).ok());
    return read;
  }

  static testing::TempDir* dir;
  static std::string* project;
  ResultsWindow* window = nullptr;
};

testing::TempDir* ResultsWindowTest::dir = nullptr;
std::string* ResultsWindowTest::project = nullptr;

TEST_F(ResultsWindowTest, ListsTheTestAndEveryItem) {
  EXPECT_EQ(window->windowTitle(), "Results - mathexam.qv");
  auto* list = control<QTreeWidget>(*window, "ItemList");
  ASSERT_EQ(list->topLevelItemCount(), 1 + exampleItems);
  EXPECT_EQ(list->topLevelItem(0)->text(0), "Whole test");
  const QTreeWidgetItem* seventh = list->topLevelItem(7);
  EXPECT_EQ(seventh->text(0), "Item 7: payflow");
  EXPECT_EQ(seventh->text(1), "multiple choice");
  EXPECT_EQ(seventh->text(2), "2");
  EXPECT_EQ(seventh->text(3), "solved (1)");
  EXPECT_FALSE(seventh->text(4).isEmpty());  // the logistic a
  // It opens on the first item's option curves.
  EXPECT_EQ(list->currentItem(), list->topLevelItem(1));
  EXPECT_EQ(tabs(), (QStringList{"Option curves", "Expected item score"}));
  EXPECT_EQ(window->shownChart().title, "Item 1: quad: option characteristic curves");

  chooseRow(0);
  EXPECT_EQ(tabs(), (QStringList{"Expected total score", "Density", "Information (standard normal)",
                                 "Information (expected score)"}));
  EXPECT_EQ(window->shownChart().title, "Expected total score");
}

// An item's option curves: one per option with its binned proportions, the
// right answer black and thick, probabilities from 0 to 1, over the chosen
// scale's display values; the item score comes with its band.
TEST_F(ResultsWindowTest, ItemPlotsOverEachScale) {
  const ProjectRecords stored = records();
  const QVScale& header = stored.header;
  chooseRow(7);
  const struct {
    int index;
    const QVScale::Curve& points;
    const char* label;
  } scales[] = {
      {1, header.expectedScorePoints, "Expected total score"},
      {2, header.arcLengthPoints, "Arc length"},
      {0, header.normalPoints, "Standard normal score"},
  };
  for (const auto& scale : scales) {
    chooseScale(scale.index);
    const Chart& chart = window->shownChart();
    EXPECT_EQ(chart.title, "Item 7: payflow: option characteristic curves");
    EXPECT_EQ(chart.x.label, scale.label);
    ASSERT_EQ(curves().size(), 2u) << scale.label;
    const Series& key = *curves()[0];
    EXPECT_EQ(key.name, "solved (1), right answer");
    EXPECT_EQ(key.style.colour, 0x000000u);
    EXPECT_GT(key.style.lineWidth, curves()[1]->style.lineWidth);
    for (const Series* curve : curves()) {
      ASSERT_EQ(curve->x.size(), static_cast<std::size_t>(displayValues));
      EXPECT_EQ(curve->pointY.size(), curve->x.size());  // the binned proportions
      EXPECT_EQ(curve->x.front(), scale.points[0]);
      EXPECT_EQ(curve->x.back(), scale.points[displayValues - 1]);
    }
    EXPECT_EQ(chart.y.low, 0.0);
    EXPECT_EQ(chart.y.high, 1.0);
    for (int j = 0; j < displayValues; ++j) {
      EXPECT_NEAR(key.y[j] + curves()[1]->y[j], 1.0, 0.0015) << j;
    }
  }
  EXPECT_EQ(curves()[0]->x.front(), -2.5);
  EXPECT_EQ(curves()[0]->x.back(), 2.5);

  chooseTab("Expected item score");
  ASSERT_EQ(window->shownChart().bands.size(), 1u);
  ASSERT_EQ(curves().size(), 1u);
  EXPECT_EQ(curves()[0]->y.front(), stored.items[6].expectedItemScore[0]);
  // The next item keeps the kind of plot.
  chooseRow(8);
  EXPECT_EQ(window->shownChart().title, "Item 8: matrix: expected item score");
}

TEST_F(ResultsWindowTest, TheDensityIsThatOfTheChosenScale) {
  chooseRow(0);
  chooseTab("Density");
  const char* titles[] = {"Density of the standard normal score", "Density of the expected total score",
                          "Density of the arc length"};
  for (int index : {1, 2, 0}) {
    chooseScale(index);
    EXPECT_EQ(window->shownChart().title, titles[index]);
  }
}

// Clicks on the legend switch an option off and on again; the pointer over
// the plot reads out the display point's values.
TEST_F(ResultsWindowTest, LegendAndReadOut) {
  chooseRow(7);
  auto* view = control<ChartView>(*window, "Plot");
  const ChartGeometry geometry = chartGeometry(view->chart(), QRectF(view->rect()));
  const auto row = std::find_if(geometry.legend.begin(), geometry.legend.end(),
                                [](const ChartGeometry::LegendRow& row) { return row.series == 1u; });
  ASSERT_NE(row, geometry.legend.end());
  QTest::mouseClick(view, Qt::LeftButton, {}, row->area.center().toPoint());
  EXPECT_EQ(curves().size(), 1u);
  EXPECT_EQ(window->shownChart().series[1].name, "failed (0)");
  QTest::mouseClick(view, Qt::LeftButton, {}, row->area.center().toPoint());
  EXPECT_EQ(curves().size(), 2u);

  auto* readOut = control<QLabel>(*window, "ReadOut");
  QTest::mouseMove(view, geometry.plot.center().toPoint());
  const ProjectRecords stored = records();
  const int middle = displayValues / 2;  // standard normal score 0
  EXPECT_TRUE(readOut->text().startsWith("Standard normal score ")) << readOut->text().toStdString();
  EXPECT_TRUE(readOut->text().endsWith(QString(": solved (1), right answer %1, failed (0) %2")
                                           .arg(stored.options[12].curve[middle] / 1000.0)
                                           .arg(stored.options[13].curve[middle] / 1000.0)))
      << readOut->text().toStdString();
}

TEST_F(ResultsWindowTest, ExportWritesTheShownPlot) {
  chooseRow(7);
  const fs::path folder = dir->path() / "export";
  fs::create_directories(folder);
  for (const char* name : {"plot.png", "plot.svg", "plot.pdf"}) {
    ASSERT_TRUE(window->exportPlot(QString::fromStdString((folder / name).string()))) << name;
  }
  QImage image(QString::fromStdString((folder / "plot.png").string()));
  ASSERT_FALSE(image.isNull());
  int dark = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 64;
  }
  EXPECT_GT(dark, 2000);  // text and the thick right-answer line, not a blank page
  const std::string svg = testing::readFile((folder / "plot.svg").string());
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("payflow"), std::string::npos);
  EXPECT_EQ(testing::readFile((folder / "plot.pdf").string()).substr(0, 5), "%PDF-");
  EXPECT_FALSE(window->exportPlot(QString::fromStdString((dir->path() / "no-such-folder" / "plot.png").string())));

  // Through the button's dialog: a name without extension gets the chosen
  // type's, PNG at first.
  ModalDriver driver;
  driver.then([&](QWidget& modal) {
    EXPECT_EQ(modal.windowTitle(), "Export Plot");
    chooseInFileDialog(modal, QString::fromStdString((folder / "chosen").string()));
  });
  driver.start();
  control<QPushButton>(*window, "ExportButton")->click();
  EXPECT_TRUE(driver.done());
  EXPECT_FALSE(QImage(QString::fromStdString((folder / "chosen.png").string())).isNull());
}

TEST_F(ResultsWindowTest, ReportIsWrittenBesideTheProject) {
  const ResultsWindow::ReportWritten written = window->writeReport();
  ASSERT_TRUE(written.ok) << written.path;
  EXPECT_EQ(written.path, dir->path() / "mathexam-report" / "index.html");
  EXPECT_NE(testing::readFile(written.path.string()).find("payflow"), std::string::npos);

  // A folder of that name that is no report is left alone, and said to be.
  const fs::path folder = dir->path() / "mathexam-report";
  fs::remove_all(folder);
  fs::create_directory(folder);
  testing::writeFile((folder / "notes.txt").string(), "someone's notes");
  const ResultsWindow::ReportWritten refused = window->writeReport();
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.failure, ReportOutcome::Failure::notAReport);
  EXPECT_EQ(refused.path, folder);
  EXPECT_EQ(testing::readFile((folder / "notes.txt").string()), "someone's notes");
  EXPECT_FALSE(fs::exists(folder / "index.html"));
}

// `marlowen PROJECT.qv`: the program starts with the project's results shown.
TEST_F(ResultsWindowTest, ProgramOpensTheProjectItIsGiven) {
  QString shown;
  // After the program's own first step, which opens the project.
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (dynamic_cast<ResultsWindow*>(widget) && widget != window && widget->isVisible()) {
          shown = widget->windowTitle();
        }
      }
      QApplication::exit(0);
    });
  });
  EXPECT_EQ(ApplicationClass(builtInResources(), *project).execute(), 0);
  EXPECT_EQ(shown, "Results - mathexam.qv");
}

// From the main window: the Results entry asks for a project, and one the
// analysis has not been through is refused with a message that says so.
TEST(ResultsFromMainWindow, ProjectWithoutResultsIsRefused) {
  testing::TempDir dir;
  const fs::path example = fs::path(MARLOWEN_SOURCE_DIR) / "examples" / "mathexam" / "mathexam.qv";
  fs::copy_file(example, dir.path() / "fresh.qv");
  const QString fresh = QString::fromStdString(dir.file("fresh.qv"));

  std::unique_ptr<MarlowenMain> main = MarlowenMain::create(builtInResources());
  ASSERT_NE(main, nullptr);
  ModalDriver driver;
  driver.then([&](QWidget& modal) { chooseInFileDialog(modal, fresh); });
  driver.then([](QWidget& modal) { pressMessageButton(modal, QMessageBox::Ok); });
  driver.then([](QWidget& modal) { pressMessageButton(modal, QMessageBox::Ok); });
  driver.start();
  QAction* results = nullptr;
  for (QAction* action : main->menuBar()->actions()) {
    if (action->text() == "&Results") results = action;
  }
  ASSERT_NE(results, nullptr);
  results->trigger();
  EXPECT_EQ(main->openResults(dir.file("missing.qv")), nullptr);

  EXPECT_TRUE(driver.done());
  EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join("; ").toStdString();
  ASSERT_EQ(driver.seen.size(), 3);
  EXPECT_EQ(driver.seen[0], "Results");
  EXPECT_EQ(driver.seen[1], "Results: " + fresh +
                                " holds no analysis results yet. Analyze it first; then its results can be shown.");
  EXPECT_TRUE(driver.seen[2].startsWith("Results: Unable to show the results of " +
                                        QString::fromStdString(dir.file("missing.qv")) + ": "))
      << driver.seen[2].toStdString();
  EXPECT_EQ(main->findChild<ResultsWindow*>("ResultsWindow"), nullptr);
}

}  // namespace
}  // namespace marlowen
