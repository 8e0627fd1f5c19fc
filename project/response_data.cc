/*
 * Delivers answer records to a consumer, either in one pass or split into ranges of examinees read
 * at the same time. The base class picks the number of parts, runs the threads and merges their
 * endings; the file and memory sources supply readRange, which handles one range independently of
 * the others.
 */
#include "project/response_data.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace marlowen {
namespace {

constexpr std::uint64_t blockBytes = 8u << 20;
constexpr std::uint64_t splitBytes = 1u << 20;

}  // namespace

int ResponseSource::partCount() const {
  if (parts_ > 0) return parts_;
  // The file system is asked last, and only when the data size and the processor count already
  // favour a second thread.
  const bool worthASecondThread = subjectCount_ >= 2 && subjectCount_ * itemCount_ >= splitBytes &&
                                  std::thread::hardware_concurrency() >= 2 && splittable();
  return worthASecondThread ? 2 : 1;
}

DataStatus ResponseSource::readRecordsInParts(const PartRecordConsumer& consume) const {
  const int parts = partCount();
  // Each part ends where the next begins, so rounding leaves no gap or overlap: 7 examinees in 3
  // parts start at 0, 2 and 4. With fewer examinees than parts, some ranges are empty.
  const auto firstOf = [this, parts](int part) { return subjectCount_ * part / parts; };
  // Each part writes only its own slot in these two vectors, which are never resized, so no lock
  // is needed.
  std::vector<DataStatus> endings(parts, DataStatus::ok);
  std::vector<std::exception_ptr> failures(parts);
  const auto readPart = [&](int part) {
    // An exception that escaped a thread's function would end the program, so it is stored here
    // and rethrown on the calling thread.
    try {
      const std::uint64_t first = firstOf(part);
      endings[part] = readRange(first, firstOf(part + 1) - first, part == 0,
                                [&consume, part](const unsigned char* records, std::size_t count,
                                                 std::uint64_t firstRecord) { consume(part, records, count, firstRecord); });
    } catch (...) {
      failures[part] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  std::vector<int> leftOver;  // parts no thread could be started for
  for (int part = 1; part < parts; ++part) {
    try {
      threads.emplace_back(readPart, part);
    } catch (const std::system_error&) {
      // Parts without a thread are read on the calling thread after part 0, so a shortage of
      // threads costs time but no records.
      leftOver.push_back(part);
    }
  }
  readPart(0);
  for (int part : leftOver) readPart(part);
  // All threads must be joined before anything is thrown or returned: they use this function's
  // locals, and destroying a joinable thread ends the program.
  for (std::thread& thread : threads) thread.join();
  // An exception from any part takes precedence over every status, even that of an earlier part.
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  for (DataStatus ending : endings) {
    if (ending != DataStatus::ok) return ending;
  }
  return DataStatus::ok;
}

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

bool ResponseFile::splittable() const {
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::path(path_), error);
}

DataStatus ResponseFile::readRange(std::uint64_t first, std::uint64_t count, bool callingThread,
                                   const RecordBlockConsumer& consume) const {
  std::ifstream in(path_, std::ios::binary);
  if (!in.good()) return DataStatus::cannotOpen;
  const std::uint64_t items = itemCount();
  // This comes after the open, so a file that can't be opened is reported even when there is
  // nothing to read.
  if (items == 0 || count == 0) {
    if (count > 0) consume(nullptr, count, first);
    return DataStatus::ok;
  }
  // Each range has its own stream and thus its own position. A range starting at 0 skips the seek,
  // so input that can't seek can still be read from the front.
  if (first > 0 && !in.seekg(static_cast<std::streamoff>(first * items))) return DataStatus::cannotOpen;
  // With 100 items a block holds 83886 records; a record larger than a block still gets a block of
  // its own.
  const std::uint64_t recordsPerBlock = std::max<std::uint64_t>(1, blockBytes / items);
  // Every byte is read into before it is handed over: zeroing the buffer
  // first would only add a pass over it.
  const auto buffer = std::make_unique_for_overwrite<unsigned char[]>(std::min(recordsPerBlock, count) * items);
  for (std::uint64_t done = 0; done < count;) {
    const std::uint64_t records = std::min(recordsPerBlock, count - done);
    const std::streamsize bytes = static_cast<std::streamsize>(records * items);
    in.read(reinterpret_cast<char*>(buffer.get()), bytes);
    // A block that comes up short is dropped whole, including the complete records at its start.
    if (in.gcount() != bytes) return in.bad() ? DataStatus::cannotOpen : DataStatus::tooShort;
    consume(buffer.get(), records, first + done);
    if (callingThread && afterBlock_) afterBlock_();
    done += records;
  }
  return DataStatus::ok;
}

DataStatus ResponseBytes::readRange(std::uint64_t first, std::uint64_t count, bool,
                                    const RecordBlockConsumer& consume) const {
  const std::uint64_t items = itemCount();
  if (count == 0) return DataStatus::ok;
  if (items == 0) {
    consume(nullptr, count, first);
    return DataStatus::ok;
  }
  const std::uint64_t stored = bytes_.size() / items;
  // The comparison keeps the unsigned subtraction from wrapping. With 7 bytes, 2 items and the
  // range of records 2 to 3, stored is 3 and whole is 1: record 2 is handed over and the result is
  // tooShort.
  const std::uint64_t whole = first >= stored ? 0 : std::min(count, stored - first);
  if (whole > 0) consume(reinterpret_cast<const unsigned char*>(bytes_.data()) + first * items, whole, first);
  return whole == count ? DataStatus::ok : DataStatus::tooShort;
}

}  // namespace marlowen
