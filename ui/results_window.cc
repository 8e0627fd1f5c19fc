/*
 * Shows the results of one project: a list of items beside a plot that follows the chosen item,
 * tab and scale. The fields `item_`, `plot_`, `scale_` and `hidden_` decide what is drawn;
 * handlers change them and end in `showPlot`, which takes the chart from `charts_`, empties the
 * hidden series and passes the copy to the view. `charts_` belongs to one scale and is remade when
 * the scale changes. The read-out and the export use the chart as drawn, while the report is
 * written afresh from the records.
 */
#include "ui/results_window.h"

#include <new>

#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/stored_analysis.h"
#include "cli/program_style.h"
#include "plots/chart_files.h"
#include "project/companion_files.h"
#include "report/report_folder.h"
#include "report/report_layout.h"
#include "result_files/text_file.h"
#include "ui/chart_view.h"
#include "ui/message_box.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;

// Item numbers start at 0, so this value cannot be taken for an item.
constexpr int wholeTest = -1;  // the item list's data of the whole test's row
const QString pointerHint =
    "Point at the plot to read its values; click a legend entry to switch that curve off or on.";

QString text(const std::string& value) { return QString::fromStdString(value); }

}  // namespace

// `problem` is set either way and is empty on success. The window comes back not yet shown, and it
// deletes itself when closed, so the caller must not delete it after that or keep a plain pointer
// to it.
ResultsWindow* ResultsWindow::open(const std::string& path, QWidget* owner, std::string& problem) {
  ProjectRecords records;
  problem = loadResults(path, records);
  if (!problem.empty()) return nullptr;
  return new ResultsWindow(path, std::move(records), owner);
}

// The bin sizes are read from the member `records_`, since the parameter has been moved from by
// then. Members are initialised in the order of their declaration, so `records_` must be declared
// before `binSizes_`.
ResultsWindow::ResultsWindow(std::string path, ProjectRecords records, QWidget* owner)
    : QMainWindow(owner, Qt::Window), path_(std::move(path)), records_(std::move(records)),
      binSizes_(storedResultsOf(records_).binSizes) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("ResultsWindow");
  setWindowTitle("Results - " + text(fs::path(path_).filename().string()));

  itemList_ = new QTreeWidget;
  itemList_->setObjectName("ItemList");
  itemList_->setRootIsDecorated(false);
  // A stretched last column would make the header longer than its columns need, and the list's
  // width is worked out from that length below.
  itemList_->header()->setStretchLastSection(false);
  itemList_->setHeaderLabels({"Item", "Type", "Options", "Right answer", "a", "b", "c"});
  auto* testRow = new QTreeWidgetItem(itemList_, {"Whole test"});
  // The selection handler goes by this number, not by the row's position, which is one more than
  // the item number because this row comes first.
  testRow->setData(0, Qt::UserRole, wholeTest);
  QFont bold = testRow->font(0);
  bold.setBold(true);
  testRow->setFont(0, bold);
  const std::vector<ItemRow> rows = itemRows(records_);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ItemRow& row = rows[i];
    auto* entry = new QTreeWidgetItem(itemList_, {text(row.name), text(row.type), text(row.options),
                                                  text(row.rightAnswer), text(row.a), text(row.b), text(row.c)});
    entry->setData(0, Qt::UserRole, static_cast<int>(i));
    for (int column = 2; column < 7; ++column) {
      // Column 3 is the right answer, a name; the other columns from 2 on hold numbers and are
      // aligned right.
      if (column != 3) entry->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
  }
  // Has to follow the filling of the list, as the widths come from the contents, and to precede
  // the sum of the widths below.
  for (int column = 0; column < itemList_->columnCount(); ++column) itemList_->resizeColumnToContents(column);

  plotTabs_ = new QTabBar;
  plotTabs_->setObjectName("PlotTabs");
  plotTabs_->setExpanding(false);
  scaleBox_ = new QComboBox;
  scaleBox_->setObjectName("ScaleBox");
  // Entries are in the order of `allDisplayScales`, because the handler turns the box's index
  // straight into a scale.
  for (const DisplayScale scale : allDisplayScales) scaleBox_->addItem(text(std::string(scaleTitle(scale))));
  auto* scaleLabel = new QLabel("&Scale:");
  scaleLabel->setBuddy(scaleBox_);
  chartView_ = new ChartView;
  chartView_->setObjectName("Plot");
  readOut_ = new QLabel(pointerHint);
  readOut_->setObjectName("ReadOut");
  readOut_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* exportButton = new QPushButton("&Export plot...");
  exportButton->setObjectName("ExportButton");
  auto* reportButton = new QPushButton("Open &report");
  reportButton->setObjectName("ReportButton");

  auto* top = new QHBoxLayout;
  top->addWidget(plotTabs_, 1);
  top->addWidget(scaleLabel);
  top->addWidget(scaleBox_);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(readOut_, 1);
  bottom->addWidget(exportButton);
  bottom->addWidget(reportButton);
  auto* plotSide = new QWidget;
  auto* plotColumn = new QVBoxLayout(plotSide);
  plotColumn->addLayout(top);
  plotColumn->addWidget(chartView_, 1);
  plotColumn->addLayout(bottom);
  auto* splitter = new QSplitter;
  splitter->addWidget(itemList_);
  splitter->addWidget(plotSide);
  splitter->setStretchFactor(1, 1);
  // The list as wide as its columns, the plot the rest.
  const int listWidth = itemList_->header()->length() + 2 * itemList_->frameWidth() +
                        itemList_->verticalScrollBar()->sizeHint().width();
  const int plotWidth = 860;
  splitter->setSizes({listWidth, plotWidth});
  setCentralWidget(splitter);
  resize(listWidth + plotWidth + 20, 680);

  // Must be ready before the first row is chosen at the end of the constructor, since `showPlot`
  // looks the chart up here.
  charts_ = projectCharts(records_, scale_, binSizes_);
  // Connected before the constructor makes a row current, because that change of row is what fills
  // the tabs and draws the first plot.
  connect(itemList_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
    if (!current) return;
    const int data = current->data(0, Qt::UserRole).toInt();
    select(data == wholeTest ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(data)));
  });
  connect(plotTabs_, &QTabBar::currentChanged, this, [this](int index) {
    // A tab bar reports -1 when it has no tab left.
    if (index < 0 || static_cast<std::size_t>(index) >= plots_.size()) return;
    plot_ = plots_[static_cast<std::size_t>(index)];
    // The hidden indices refer to the series of one plot and would switch off unrelated curves in
    // another.
    hidden_.clear();
    showPlot();
  });
  connect(scaleBox_, &QComboBox::currentIndexChanged, this,
          [this](int index) { chooseScale(allDisplayScales[std::clamp(index, 0, 2)]); });
  connect(exportButton, &QPushButton::clicked, this, [this] { exportWithDialog(); });
  connect(reportButton, &QPushButton::clicked, this, [this] { openReport(); });
  chartView_->onPointer = [this](std::optional<double> x) { pointAt(x); };
  chartView_->onLegendClick = [this](std::size_t series) { toggleSeries(series); };

  // The first item, if any, is what a user opens the window for.
  itemList_->setCurrentItem(itemList_->topLevelItem(rows.empty() ? 0 : 1));
}

void ResultsWindow::select(std::optional<std::size_t> item) {
  item_ = item;
  plots_ = plotsOf(records_, item);
  // The same kind of plot stays on when the next item is chosen.
  const auto kept = std::find(plots_.begin(), plots_.end(), plot_);
  // From a multiple choice item on its option curves to a scale item, the old plot is not offered,
  // so the first one, the item score, is taken. Going back then stays on the item score, which
  // both kinds of item have.
  plot_ = kept == plots_.end() ? plots_.front() : *kept;
  hidden_.clear();
  // Removing and adding tabs changes the current tab, and the handler would overwrite `plot_` with
  // whichever tab came up, such as the first one added. The signal stays blocked until the right
  // tab is set.
  const QSignalBlocker blocker(plotTabs_);
  while (plotTabs_->count() > 0) plotTabs_->removeTab(0);
  for (const ResultPlot plot : plots_) plotTabs_->addTab(text(std::string(plotName(plot))));
  plotTabs_->setCurrentIndex(static_cast<int>(std::find(plots_.begin(), plots_.end(), plot_) - plots_.begin()));
  showPlot();
}

// `hidden_` is kept, so a series that was switched off stays off under the same index on the new
// scale. Replacing `charts_` ends the life of any pointer `currentChart` gave out before.
void ResultsWindow::chooseScale(DisplayScale scale) {
  if (scale == scale_) return;
  scale_ = scale;
  charts_ = projectCharts(records_, scale_, binSizes_);
  showPlot();
}

// The full chart, with no series hidden. It is null when `charts_` has none for the present
// choice.
const Chart* ResultsWindow::currentChart() const {
  return findChart(charts_, plot_, item_, records_.items.size(), scale_);
}

void ResultsWindow::showPlot() {
  const Chart* chart = currentChart();
  // Hiding works on a copy, so `charts_` keeps the curves for when they are switched on again.
  // Without a chart the view gets an empty one, which clears the old plot.
  chartView_->setChart(chart ? withHiddenSeries(*chart, hidden_) : Chart{});
  // Comes after the new chart is set, and removes the cursor and the read-out that belonged to the
  // old one.
  pointAt(std::nullopt);
}

const Chart& ResultsWindow::shownChart() const { return chartView_->chart(); }

// Called without a value, it clears the cursor and brings the hint back; the same happens on a
// chart that has no line to read.
void ResultsWindow::pointAt(std::optional<double> x) {
  const std::optional<ReadOut> readOut = x ? readOutAt(shownChart(), *x) : std::nullopt;
  // The cursor goes to the display point, not to the pointer: at 0.4 between points 0 and 1 it
  // stands at 0, where the values are read.
  chartView_->setCursorValue(readOut ? std::optional(readOut->x) : std::nullopt);
  readOut_->setText(readOut ? text(readOutText(shownChart(), *readOut)) : pointerHint);
}

void ResultsWindow::toggleSeries(std::size_t series) {
  const Chart* chart = currentChart();
  // Asks the full chart, not the shown one. In the shown chart a hidden series has lost its line
  // and markers, so it would not count as switchable and could not be brought back.
  if (!chart || !switchable(*chart, series)) return;
  const auto at = std::find(hidden_.begin(), hidden_.end(), series);
  if (at == hidden_.end()) {
    hidden_.push_back(series);
  } else {
    hidden_.erase(at);
  }
  showPlot();
}

// The suffix alone picks the format, in either case of letters; anything but svg and pdf, even no
// suffix, gives PNG. The chart is the one on screen, so hidden curves stay out of the file.
bool ResultsWindow::exportPlot(const QString& path) const {
  const QString suffix = QFileInfo(path).suffix().toLower();
  std::string bytes;
  // Running out of memory while making the picture counts as a failed export, which the caller can
  // report, and does not end the program.
  try {
    bytes = suffix == "svg"   ? chartSvg(shownChart())
            : suffix == "pdf" ? chartsPdf({&shownChart()}, shownChart().title)
                              : chartPng(shownChart());
  } catch (const std::bad_alloc&) {
    return false;
  }
  // A picture that could not be drawn or encoded is no file, not an empty one.
  if (bytes.empty()) return false;
  return writeBinaryFile(QFile::encodeName(path).toStdString(), bytes);
}

void ResultsWindow::exportWithDialog() {
  const fs::path project(path_);
  const Chart* chart = currentChart();
  std::string stem = project.stem().string();
  for (const ReportChart& report : charts_) {
    // `currentChart` points into `charts_`, so comparing addresses finds the entry and its stem.
    // Project "exam" with the density on the normal scale gives "exam-density-normal"; without a
    // chart nothing matches and the name stays "exam".
    if (&report.chart == chart) stem += "-" + report.stem;
  }
  QFileDialog dialog(this, "Export Plot");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters({"PNG image (*.png)", "SVG image (*.svg)", "PDF document (*.pdf)"});
  // A project given as a bare file name has an empty parent path, which stands for the current
  // folder.
  dialog.setDirectory(text(project.parent_path().empty() ? std::string(".") : project.parent_path().string()));
  dialog.selectFile(text(stem + ".png"));
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
    // From "SVG image (*.svg)" the section after "*." is "svg)", and dropping its last character
    // leaves "svg".
    const QString suffix = filter.section("*.", 1).chopped(1);
    QString name = dialog.selectedFiles().value(0);
    // Only the last suffix is replaced: "exam.v2.png" becomes "exam.v2.svg".
    name = QFileInfo(name).completeBaseName() + "." + suffix;
    dialog.selectFile(name);
  });
  if (dialog.exec() != QDialog::Accepted) return;
  QString path = dialog.selectedFiles().value(0);
  // A name typed without a suffix takes that of the chosen filter, so "curve" under the PDF filter
  // becomes "curve.pdf". This has to happen before the export, which would otherwise write a PNG.
  if (QFileInfo(path).suffix().isEmpty()) path += "." + dialog.selectedNameFilter().section("*.", 1).chopped(1);
  if (!exportPlot(path)) {
    showMessageBox(this, "Unable to write file " + path, "Error", QMessageBox::Ok, QMessageBox::Critical);
  }
}

// The result's path is the report page on success and the path that failed otherwise, so
// `openReport` can name it in its messages in both cases. The request carries the window's scale
// but not the hidden curves.
ResultsWindow::ReportWritten ResultsWindow::writeReport() const {
  const fs::path folder = defaultReportFolder(path_);
  ReportRequest request{scale_, false, false, fs::path(path_).filename().string(),
                        "marlowen " + std::string(marlowenVersion()), nullptr, {}};
  LabelsTable labels = readProjectLabels(records_, path_);
  // Labels are optional: when they were not read, the report is written without them and this is
  // not treated as a failure.
  if (labels.status == CompanionStatus::read) request.fullLabels = std::move(labels.items);
  const ReportOutcome outcome = writeProjectReport(records_, request, folder);
  if (!outcome.ok()) return {false, outcome.failedPath, outcome.failure};
  return {true, folder / reportPageName};
}

void ResultsWindow::openReport() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const ReportWritten written = writeReport();
  // Override cursors stack, so each one set needs one restore. It is done before any message box
  // opens, or the box would show the wait cursor.
  QGuiApplication::restoreOverrideCursor();
  const QString page = text(written.path.string());
  // The two particular failures are tested before the general one, which would otherwise catch
  // them and hide the reason.
  if (written.failure == ReportOutcome::Failure::notAReport) {
    showMessageBox(this, page + " holds something other than a report, so the report is not written there. "
                   "Move it away, or replace it with marlowen-report --force.",
                   "Error", QMessageBox::Ok, QMessageBox::Critical);
  } else if (written.failure == ReportOutcome::Failure::busy) {
    showMessageBox(this, "Another report is being written to " + page + ".", "Error", QMessageBox::Ok,
                   QMessageBox::Critical);
  } else if (!written.ok) {
    showMessageBox(this, "Unable to write " + page, "Error", QMessageBox::Ok, QMessageBox::Critical);
  } else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(page))) {
    showMessageBox(this, "The report is written to " + page + ", but no browser could be started to show it.",
                   "Results", QMessageBox::Ok, QMessageBox::Information);
  }
}

}  // namespace marlowen
