/*
 * Lays out the main result file as fixed-width text and hands it to the run's file set. The text
 * grows in one string, to which the helpers append in file order: titles and time, the display
 * scales, the option curves item by item, then the standard errors in a second pass over the
 * items. The display count from the header decides how many values are taken from each curve, so
 * it must be in range before any section is written.
 */
#include "result_files/result_file.h"

#include <cassert>
#include <ctime>
#include <span>

#include "number_text/number_writing.h"

namespace marlowen {
namespace {

// Appends values[0 .. count-1], `perLine` to a line, each through `field`.
// A last line holds the remaining values and is written even when it is
// empty, so a count that divides evenly ends the block with an empty line.
template <typename Values, typename Field>
void appendBlock(std::string& out, const Values& values, int count, int perLine, Field field) {
  for (int j = 0; j < count; ++j) {
    field(out, values[j]);
    // With 8 to a line, 3 values get no break here and only the closing one below. 48 values get
    // six breaks here, and the closing one then leaves an empty line.
    if ((j + 1) % perLine == 0) out += '\n';
  }
  out += '\n';
}

void appendRealBlock(std::string& out, const float* values, int count, int perLine) {
  // Eight fields of 10 make a full line of 80 characters.
  appendBlock(out, values, count, perLine,
              [](std::string& line, float value) { appendField(line, realText(value), 10); });
}

void appendIntegerBlock(std::string& out, const std::int32_t* values, int count, int perLine,
                        int width) {
  appendBlock(out, values, count, perLine, [width](std::string& line, std::int32_t value) {
    appendField(line, std::to_string(value), width);
  });
}

// The numbers are not padded, so five past nine reads 9:5. tm_mon counts from 0 and is raised by
// one; tm_year counts from 1900 and is written as it is, so the year 2000 shows as 100.
void appendTimeLine(std::string& out, const std::tm& time) {
  out += "Time: " + std::to_string(time.tm_hour) + ":" + std::to_string(time.tm_min) +
         "    Date: " + std::to_string(time.tm_mon + 1) + "/" + std::to_string(time.tm_mday) +
         "/" + std::to_string(time.tm_year) + "\n";
}

void appendScaleSections(std::string& out, const QVScale& header, int d) {
  // testInformation holds two curves back to back: the first d values belong to the normal
  // variable, the next d to the expected score. The second therefore starts at the display count
  // in use, not at a fixed offset.
  const struct {
    const char* title;
    const float* values;
  } curves[] = {
      {" Standard normal display values\n", header.normalPoints.data()},
      {" Density values for standard normal score\n", header.normalDensityValues.data()},
      {" Expected total score display variable values\n", header.expectedScorePoints.data()},
      {" Density values for expected total score\n", header.expectedScoreDensity.data()},
      {" Arc length display variable values\n", header.arcLengthPoints.data()},
      {" Density values for arc length\n", header.arcLengthDensity.data()},
      {" Test information function for std. normal variable\n", header.testInformation.data()},
      {" Test information function for exp. score variable\n",
       header.testInformation.data() + d},
  };
  for (const auto& curve : curves) {
    out += curve.title;
    appendRealBlock(out, curve.values, d, 8);
  }

  const struct {
    const char* title;
    // Refers to the header's own values, which outlive this local table.
    const QVScale::Reference& values;
  } references[] = {
      {" Standard normal reference line values:\n", header.normalReference},
      {" Expected total score reference line values:\n", header.expectedScoreReference},
      {" Arc length reference line values:\n", header.arcLengthReference},
  };
  for (const auto& reference : references) {
    out += reference.title;
    // The reference values stay on one line, whatever the display count is.
    for (float value : reference.values) appendField(out, realText(value), 10);
    out += '\n';
  }
}

// Reads three coefficients. Only the first is padded to a column; the other two follow after
// single blanks, so their positions shift with their lengths.
void appendCoefficientLine(std::string& out, const float* coefficients, const char* caption) {
  appendField(out, realText(coefficients[0]), 10);
  out += ' ' + realText(coefficients[1]) + ' ' + realText(coefficients[2]) + caption;
}

void appendOptionSections(std::string& out, std::span<const QVItems> items,
                          std::span<const QVOptions> options, int d) {
  out += " Values of option characteristic curves times 1000\n";
  // Runs on across items, because the options of all items lie in one list in item order. If the
  // first item has 2 options, the second begins at options[2]. The list must hold at least as many
  // records as the option counts add up to.
  std::size_t option = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const QVItems& item = items[i];
    out += "Item   ";
    appendField(out, std::to_string(i + 1), 4);
    out += '\n';
    appendField(out, realText(item.biserial), 8);
    out += " Item biserial correlation\n";
    for (float parameter : item.logistic3) {
      appendField(out, realText(parameter), 8);
      out += "  ";
    }
    out += "   Three-parameter logistic parameters\n";
    for (int o = 0; o < item.optionCount; ++o, ++option) {
      const QVOptions& record = options[option];
      out += "Option";
      appendField(out, std::to_string(o + 1), 4);
      out += '\n';
      appendCoefficientLine(out, record.quadCoefficients.data(),
                            "  Std. Normal Logistic-Quadratic coefficients\n");
      // The six coefficients are two sets of three: 0 to 2 for the normal scale, 3 to 5 for the
      // expected score.
      appendCoefficientLine(out, record.quadCoefficients.data() + 3,
                            "  Exp. Score  Logistic-Quadratic coefficients\n");
      // Sixteen fields of 5 fill 80 characters, as do the ten fields of 8 used for the errors
      // below.
      appendIntegerBlock(out, record.curve.data(), d, 16, 5);
    }
  }

  out += "Standard error values times 1000\n";
  for (std::size_t i = 0; i < items.size(); ++i) {
    out += "Item   ";
    // This section numbers its items from 0, while the curve section above counts from 1.
    appendField(out, std::to_string(i), 4);
    out += '\n';
    appendIntegerBlock(out, items[i].expectedScoreError.data(), d, 10, 8);
  }
}

}  // namespace

std::string resultFileText(const ProjectRecords& project, const std::tm& localTime) {
  const QVScale& header = project.header;
  const int displayCount = header.displayCount;
  // The count bounds the reads from the curve arrays. With NDEBUG defined this check is gone, so
  // the caller has to keep the range.
  assert(displayCount >= 1 && displayCount <= maxDisplayCount);
  std::string out = header.titleLine1 + "\n" + header.titleLine2 + "\n";
  appendTimeLine(out, localTime);
  appendField(out, std::to_string(displayCount), 3);
  out += "    Number of evaluation points\n";
  appendScaleSections(out, header, displayCount);
  appendOptionSections(out, project.items, project.options, displayCount);
  return out;
}

bool writeResultFile(const ProjectRecords& project, const std::string& path, FileSet& set) {
  const std::time_t now = std::time(nullptr);
  std::tm localTime{};
  // Fills the local variable instead of the static buffer that localtime shares between callers.
  localtime_r(&now, &localTime);
  return set.write(path, resultFileText(project, localTime));
}

}  // namespace marlowen
