#include "project/response_data.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace marlowen {
namespace {

constexpr std::uint64_t blockBytes = 8u << 20;

}  // namespace

ResponseFile::ResponseFile(std::string path, std::uint64_t subjectCount, std::uint64_t itemCount,
                           std::function<void()> afterBlock)
    : ResponseSource(subjectCount, itemCount), path_(std::move(path)), afterBlock_(std::move(afterBlock)) {}

bool ResponseFile::knownTooShort() const {
  std::error_code error;
  const std::filesystem::path path(path_);
  if (!std::filesystem::is_regular_file(path, error)) return false;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return !error && size < subjectCount() * itemCount();
}

DataStatus ResponseFile::readRecords(const RecordBlockConsumer& consume) const {
  std::ifstream in(path_, std::ios::binary);
  if (!in.good()) return DataStatus::cannotOpen;
  const std::uint64_t subjects = subjectCount();
  const std::uint64_t items = itemCount();
  if (items == 0 || subjects == 0) {
    if (subjects > 0) consume(nullptr, subjects, 0);
    return DataStatus::ok;
  }
  const std::uint64_t recordsPerBlock = std::max<std::uint64_t>(1, blockBytes / items);
  std::vector<unsigned char> buffer(std::min(recordsPerBlock, subjects) * items);
  for (std::uint64_t first = 0; first < subjects;) {
    const std::uint64_t count = std::min(recordsPerBlock, subjects - first);
    const std::streamsize bytes = static_cast<std::streamsize>(count * items);
    in.read(reinterpret_cast<char*>(buffer.data()), bytes);
    if (in.gcount() != bytes) return in.bad() ? DataStatus::cannotOpen : DataStatus::tooShort;
    consume(buffer.data(), count, first);
    if (afterBlock_) afterBlock_();
    first += count;
  }
  return DataStatus::ok;
}

DataStatus ResponseBytes::readRecords(const RecordBlockConsumer& consume) const {
  const std::uint64_t subjects = subjectCount();
  const std::uint64_t items = itemCount();
  if (subjects == 0) return DataStatus::ok;
  if (items == 0) {
    consume(nullptr, subjects, 0);
    return DataStatus::ok;
  }
  const std::uint64_t whole = std::min<std::uint64_t>(subjects, bytes_.size() / items);
  if (whole > 0) consume(reinterpret_cast<const unsigned char*>(bytes_.data()), whole, 0);
  return whole == subjects ? DataStatus::ok : DataStatus::tooShort;
}

}  // namespace marlowen
