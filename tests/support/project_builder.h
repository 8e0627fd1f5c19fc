#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Builds project files, response data files and score files for tests from a
// short description. The bytes are encoded here independently of the
// project readers, so a round trip through them is a real check.
namespace marlowen::testing {

struct OptionPlan {
  std::string label = "opt";
  char code = '1';
  float weight = 0.0f;
  std::int32_t aux = 0;
};

struct ItemPlan {
  std::string label = "item";
  char type = 'M';
  std::int32_t key = 0;
  std::int32_t extra = 0;
  float biserial = 0.0f;
  std::vector<OptionPlan> options;
  std::optional<std::int32_t> optionCount;  // written instead of options.size()
};

struct ProjectPlan {
  std::string magic = "Quivarel .qv file";
  std::int32_t versionMajor = 98;
  std::int32_t versionMinor = 316;
  unsigned char resultsPresent = 0;
  std::string title1 = "Test title";
  std::string title2 = "Second line";
  std::int32_t subjectCount = 0;
  std::int32_t auxiliaryCount = 7;
  std::int32_t displayCount = 51;
  std::string extraText = "x";
  std::string dataFileBase;
  float smoothing = 0.5f;
  bool patternArrays = true;  // fill the result arrays with distinct values
  std::vector<ItemPlan> items;
  std::optional<std::int32_t> itemCount;    // written instead of items.size()
  std::optional<std::int32_t> optionTotal;  // written instead of the sum of options
};

// Multiple-choice item with options coded '0', '1', ... of weight 1 for the
// key and 0 for the others.
ItemPlan multipleChoiceItem(int optionCount, int key);
// Scale item with options coded 'a', 'b', ... of weights 0, 1, 2, ...
ItemPlan scaleItem(int optionCount);

// The bytes of a project file.
std::string projectBytes(const ProjectPlan& plan);
// Byte offset of the first item record in projectBytes(plan).
std::size_t firstItemOffset(const ProjectPlan& plan);

// The score file text for `scores`, one record per line.
std::string scoreFileText(const std::vector<float>& scores);

void writeFile(const std::filesystem::path& path, const std::string& bytes);
std::string readFile(const std::filesystem::path& path);

// A fresh directory, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Makes `dir` the current directory while the object lives.
class InDirectory {
 public:
  explicit InDirectory(const std::filesystem::path& dir);
  ~InDirectory();
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

// `text` without its "Time: " lines, the only lines of a quantile file that
// change from run to run.
std::string withoutClockLine(const std::string& text);

// The folder of the golden cases.
std::filesystem::path goldenDir();

}  // namespace marlowen::testing
