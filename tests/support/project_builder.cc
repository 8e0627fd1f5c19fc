/*
 * Encodes project plans as bytes, composes score texts, and offers the file and folder helpers
 * that tests need around them. projectBytes writes the magic text, the header, the item records
 * and then the option records, through small functions that append to one string. A plan can
 * override its counts, which changes the numbers written while its items and options stay as they
 * are. TempDir and InDirectory undo in their destructors what their constructors did.
 */
#include "tests/support/project_builder.h"

#include <bit>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace marlowen::testing {
namespace {

// Least significant byte first on any machine: 316 is 0x13c and gives the bytes 3c 01 00 00.
void putWord(std::string& out, std::uint32_t word) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(word >> shift & 0xff));
}
void putInt(std::string& out, std::int32_t value) { putWord(out, std::bit_cast<std::uint32_t>(value)); }
void putFloat(std::string& out, float value) { putWord(out, std::bit_cast<std::uint32_t>(value)); }
void putText(std::string& out, const std::string& text) {
  out += text;
  out.push_back('\0');
}

std::string headerBytes(const ProjectPlan& plan) {
  std::int32_t optionTotal = 0;
  for (const ItemPlan& item : plan.items) optionTotal += static_cast<std::int32_t>(item.options.size());
  std::string out;
  putInt(out, plan.versionMajor);
  putInt(out, plan.versionMinor);
  out.push_back(static_cast<char>(plan.resultsPresent));
  putText(out, plan.title1);
  putText(out, plan.title2);
  putInt(out, plan.subjectCount);
  putInt(out, plan.itemCount.value_or(static_cast<std::int32_t>(plan.items.size())));
  putInt(out, plan.auxiliaryCount);
  putInt(out, plan.optionTotal.value_or(optionTotal));
  putInt(out, plan.displayCount);
  putText(out, plan.extraText);
  putText(out, plan.dataFileBase);
  putFloat(out, plan.smoothing);
  // 8 arrays of 101, 3 of 5, 1 of 202; the reference values keep their defaults.
  for (int array = 0; array < 8; ++array) {
    // Each array starts at its own thousand and rises by at most 25, so array 3 at k = 2 holds
    // 3000.5.
    for (int k = 0; k < 101; ++k) putFloat(out, plan.patternArrays ? array * 1000.0f + k * 0.25f : 0.0f);
  }
  for (float value : {-1.64f, -0.67f, 0.0f, 0.67f, 1.64f}) putFloat(out, value);
  for (int array = 0; array < 2; ++array) {
    for (int k = 0; k < 5; ++k) putFloat(out, plan.patternArrays ? array + k * 0.5f : 0.0f);
  }
  for (int k = 0; k < 202; ++k) putFloat(out, plan.patternArrays ? k * 0.125f : 0.0f);
  return out;
}

}  // namespace

ItemPlan multipleChoiceItem(int optionCount, int key) {
  ItemPlan item;
  item.type = 'M';
  item.key = key;
  for (int k = 0; k < optionCount; ++k) {
    item.options.push_back({"o" + std::to_string(k), static_cast<char>('0' + k), k == key ? 1.0f : 0.0f});
  }
  return item;
}

ItemPlan scaleItem(int optionCount) {
  ItemPlan item;
  item.type = 'S';
  for (int k = 0; k < optionCount; ++k) {
    item.options.push_back({"s" + std::to_string(k), static_cast<char>('a' + k), static_cast<float>(k)});
  }
  return item;
}

std::string projectBytes(const ProjectPlan& plan) {
  std::string out = plan.magic;
  out.push_back('\0');
  out += headerBytes(plan);
  int itemNumber = 0;
  for (const ItemPlan& item : plan.items) {
    putText(out, item.label);
    out.push_back(item.type);
    const std::int32_t count = item.optionCount.value_or(static_cast<std::int32_t>(item.options.size()));
    putInt(out, count);
    putInt(out, item.key);
    putInt(out, item.extra);
    putFloat(out, item.biserial);
    // This list follows the written count, not the options present, so an overridden count changes
    // the record's length. With itemNumber 2, k = 1 gives 201.
    for (std::int32_t k = 0; k < count; ++k) putInt(out, 100 * itemNumber + k);
    for (int k = 0; k < 101; ++k) putFloat(out, plan.patternArrays ? k * 0.5f : 0.0f);
    for (int k = 0; k < 101; ++k) putInt(out, plan.patternArrays ? k * 3 : 0);
    ++itemNumber;
  }
  // Options follow all the items, in item order, and do not name their item, so a reader must
  // assign them by the counts.
  for (const ItemPlan& item : plan.items) {
    for (const OptionPlan& option : item.options) {
      putText(out, option.label);
      out.push_back(option.code);
      putInt(out, option.aux);
      putFloat(out, option.weight);
      for (int k = 0; k < 202; ++k) putInt(out, plan.patternArrays ? k : 0);
      for (int k = 0; k < 6; ++k) putFloat(out, plan.patternArrays ? k * 1.5f : 0.0f);
    }
  }
  return out;
}

std::size_t firstItemOffset(const ProjectPlan& plan) {
  // The 1 is the NUL after the magic text. Reusing headerBytes keeps the offset right when the
  // titles change length.
  return plan.magic.size() + 1 + headerBytes(plan).size();
}

std::string scoreFileText(const std::vector<float>& scores) {
  std::ostringstream out;
  out << "Score file\nid x score y\n";
  // Nine significant digits bring a finite float back to the same value.
  out.precision(9);
  for (std::size_t e = 0; e < scores.size(); ++e) {
    out << e + 1 << " 0.5 " << scores[e] << " 1.0\n";
  }
  return out.str();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  // A file that cannot be opened gives an empty text, not an exception.
  content << in.rdbuf();
  return content.str();
}

TempDir::TempDir() {
  std::random_device random;
  for (;;) {
    path_ = std::filesystem::temp_directory_path() /
            ("marlowen-test-" + std::to_string(random()) + std::to_string(random()));
    // create_directory gives false when the folder already exists, and another name is then tried;
    // other errors throw.
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path goldenDir() {
  const char* dir = std::getenv("MARLOWEN_GOLDEN_DIR");
  // The environment variable, when set, wins over the folder compiled in through the macro.
  return std::filesystem::path(dir ? dir : MARLOWEN_GOLDEN_DIR);
}

// The current directory belongs to the whole process, so nested objects must go in reverse order
// of creation.
InDirectory::InDirectory(const std::filesystem::path& dir) : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

InDirectory::~InDirectory() { std::filesystem::current_path(previous_); }

std::string withoutClockLine(const std::string& text) {
  std::istringstream lines(text);
  std::string result;
  for (std::string line; std::getline(lines, line);) {
    // Each kept line gets a newline, even a last one that had none.
    if (!line.starts_with("Time: ")) result += line + "\n";
  }
  return result;
}

}  // namespace marlowen::testing
