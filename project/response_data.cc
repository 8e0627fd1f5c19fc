#include "project/response_data.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace marlowen {

namespace {
constexpr std::uint64_t blockBytes = 8u << 20;
}

DataStatus readRecordBlocks(const std::string& dataPath, std::uint64_t subjectCount,
                            std::uint64_t itemCount, const RecordBlockConsumer& consume,
                            const std::function<void()>& afterBlock) {
  std::ifstream in(dataPath, std::ios::binary);
  if (!in.good()) return DataStatus::cannotOpen;
  if (itemCount == 0 || subjectCount == 0) {
    if (subjectCount > 0) consume(nullptr, subjectCount, 0);
    return DataStatus::ok;
  }
  const std::uint64_t recordsPerBlock = std::max<std::uint64_t>(1, blockBytes / itemCount);
  std::vector<unsigned char> buffer(std::min(recordsPerBlock, subjectCount) * itemCount);
  for (std::uint64_t first = 0; first < subjectCount;) {
    const std::uint64_t count = std::min(recordsPerBlock, subjectCount - first);
    const std::streamsize bytes = static_cast<std::streamsize>(count * itemCount);
    in.read(reinterpret_cast<char*>(buffer.data()), bytes);
    if (in.gcount() != bytes) return in.bad() ? DataStatus::cannotOpen : DataStatus::tooShort;
    consume(buffer.data(), count, first);
    if (afterBlock) afterBlock();
    first += count;
  }
  return DataStatus::ok;
}

bool dataFileTooShort(const std::string& dataPath, std::uint64_t needed) {
  std::error_code error;
  const std::filesystem::path path(dataPath);
  if (!std::filesystem::is_regular_file(path, error)) return false;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return !error && size < needed;
}

}  // namespace marlowen
