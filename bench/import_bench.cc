// The import of a large CSV (1,000,000 examinees x 50 items, an
// identification column and some omitted answers) beside the least work any
// import needs: reading the same file once in blocks. The import is run
// whole, to the committed files on disk (over those of the run before, and
// into a folder without them), and as the reading and checking alone, with
// the answers going nowhere. Beside them the whole import of an
// SPSS data file of the same size (answers 1 to 4, a numeric id, the same
// share system-missing). Reports the peak heap and the process's largest
// resident size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "bench/allocation_meter.h"
#include "import/answer_key.h"
#include "import/import_files.h"
#include "import/raw_import.h"
#include "tests/support/statistical_file.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;

constexpr int itemCount = 50;

const fs::path& benchDir() {
  static const fs::path dir = [] {
    fs::path path = fs::temp_directory_path() / "marlowen-import-bench";
    fs::create_directories(path);
    return path;
  }();
  return dir;
}

// A CSV of `examinees` rows: an id, then answers A to D to every item, about
// one in forty omitted; written once per size and kept for the run.
const fs::path& syntheticCsv(std::int64_t examinees) {
  static std::map<std::int64_t, fs::path> made;
  fs::path& path = made[examinees];
  if (!path.empty()) return path;
  path = benchDir() / ("answers-" + std::to_string(examinees) + "x" + std::to_string(itemCount) + ".csv");
  std::ofstream out(path, std::ios::binary);
  std::string line = "id";
  for (int i = 0; i < itemCount; ++i) line += ",item" + std::to_string(i + 1);
  out << line << "\n";
  std::uint64_t state = 88172645463325252ull;
  for (std::int64_t e = 0; e < examinees; ++e) {
    line = std::to_string(e + 1);
    for (int i = 0; i < itemCount; ++i) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      const std::uint64_t draw = state % 160;
      line += ',';
      if (draw >= 4) line += static_cast<char>('A' + draw % 4);
    }
    out << line << "\n";
  }
  return path;
}

// The answer of examinee `e` to variable `k` of the SPSS file: the id first,
// then 1 to 4, about one in forty system-missing.
double savValue(long e, std::size_t k) {
  if (k == 0) return static_cast<double>(e + 1);
  std::uint64_t state = (static_cast<std::uint64_t>(e) * 64 + k) * 0x9E3779B97F4A7C15ull;
  state ^= state >> 29;
  state *= 0xBF58476D1CE4E5B9ull;
  state ^= state >> 32;
  const std::uint64_t draw = state % 160;
  return draw < 4 ? std::nan("") : static_cast<double>(1 + draw % 4);
}

const fs::path& syntheticSav(std::int64_t examinees) {
  static std::map<std::int64_t, fs::path> made;
  fs::path& path = made[examinees];
  if (!path.empty()) return path;
  path = benchDir() / ("answers-" + std::to_string(examinees) + "x" + std::to_string(itemCount) + ".sav");
  std::vector<std::string> names = {"id"};
  for (int i = 0; i < itemCount; ++i) names.push_back("item" + std::to_string(i + 1));
  if (!testing::writeNumericStatisticalFile(path.string(), testing::StatisticalKind::spss, names, examinees,
                                            &savValue)) {
    path.clear();
  }
  return path;
}

ImportRequest benchRequest() {
  ImportRequest request;
  request.rawName = "answers.csv";
  request.idColumns = {"id"};
  request.key = keyFromText(std::string(itemCount, 'A'), "--key");
  request.dataFileBase = "bench";
  return request;
}

void report(benchmark::State& state, const fs::path& csv) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_heap_MB"] = static_cast<double>(bench::peakBytes()) / 1e6;
  state.counters["max_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1e3;
  state.counters["file_MB"] = static_cast<double>(fs::file_size(csv)) / 1e6;
}

// The reference: the file read once, in blocks of 1 MB.
void PlainRead(benchmark::State& state) {
  const fs::path& csv = syntheticCsv(state.range(0));
  for (auto _ : state) {
    bench::resetPeak();
    std::ifstream in(csv, std::ios::binary);
    std::vector<char> block(std::size_t{1} << 20);
    std::size_t bytes = 0;
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
      bytes += static_cast<std::size_t>(in.gcount());
      benchmark::DoNotOptimize(block.data());
    }
    benchmark::DoNotOptimize(bytes);
  }
  report(state, csv);
}

// Reading and checking the raw file, the answers passed to a stream that
// drops them.
void ImportReading(benchmark::State& state) {
  const fs::path& csv = syntheticCsv(state.range(0));
  const ImportRequest request = benchRequest();
  for (auto _ : state) {
    bench::resetPeak();
    std::ifstream in(csv, std::ios::binary);
    std::iostream nowhere(nullptr);
    ImportProblems problems;
    const ProjectRecords records = importRawAnswers(in, request, nowhere, nullptr, nullptr, nullptr, problems).records;
    if (problems.hasErrors() || records.header.subjectCount != state.range(0)) state.SkipWithError("import failed");
  }
  report(state, csv);
}

// The whole import: the answers written beside their target as they are
// read, the project and list files, everything flushed to disk and put in
// place over the files of the run before (as --force does).
void ImportToFiles(benchmark::State& state) {
  const fs::path& csv = syntheticCsv(state.range(0));
  ImportJob job;
  job.rawPath = csv.string();
  job.base = (benchDir() / "bench").string();
  job.force = true;
  job.request = benchRequest();
  for (auto _ : state) {
    bench::resetPeak();
    ImportProblems problems;
    const ImportOutcome outcome = runImport(job, problems);
    if (!outcome.written) state.SkipWithError("import failed");
  }
  report(state, csv);
}

// ImportToFiles into a folder without the files of an earlier import, as a
// first import finds it: the run before's files are removed untimed, so the
// time of giving a replaced file's space back (which some disks take long
// over) is not counted.
void ImportToNewFiles(benchmark::State& state) {
  const fs::path& csv = syntheticCsv(state.range(0));
  const fs::path folder = benchDir() / "new";
  ImportJob job;
  job.rawPath = csv.string();
  job.base = (folder / "bench").string();
  job.request = benchRequest();
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(folder);
    fs::create_directories(folder);
    state.ResumeTiming();
    bench::resetPeak();
    ImportProblems problems;
    const ImportOutcome outcome = runImport(job, problems);
    if (!outcome.written) state.SkipWithError("import failed");
  }
  report(state, csv);
}

// The whole import of the SPSS file, as ImportToFiles.
void ImportSavToFiles(benchmark::State& state) {
  const fs::path& sav = syntheticSav(state.range(0));
  if (sav.empty()) {
    state.SkipWithError("the SPSS file could not be written");
    return;
  }
  ImportJob job;
  job.rawPath = sav.string();
  job.base = (benchDir() / "bench-sav").string();
  job.force = true;
  job.request = benchRequest();
  job.request.key = keyFromText(std::string(itemCount, '1'), "--key");
  for (auto _ : state) {
    bench::resetPeak();
    ImportProblems problems;
    const ImportOutcome outcome = runImport(job, problems);
    if (!outcome.written) state.SkipWithError(problems.text().c_str());
  }
  report(state, sav);
}

BENCHMARK(PlainRead)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportReading)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportToFiles)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportToNewFiles)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportSavToFiles)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marlowen

BENCHMARK_MAIN();
