#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The response data file: `subjectCount` records of exactly `itemCount` answer
// bytes, one record per examinee, in examinee order. Bytes beyond the last
// record are ignored.
namespace marlowen {

enum class DataStatus {
  ok,
  cannotOpen,  // the file cannot be opened or read
  tooShort,    // the file ends before the last record
};

// Called with a run of whole records: `recordCount` examinees starting with
// examinee `firstRecord`, `itemCount` bytes each, laid end to end.
using RecordBlockConsumer =
    std::function<void(const unsigned char* records, std::size_t recordCount,
                       std::uint64_t firstRecord)>;

// Reads the first `subjectCount` records of `dataPath` front to back in large
// blocks and hands each block to `consume`, then calls `afterBlock` (if set).
// Memory stays bounded by the block size whatever the file's size. With
// `itemCount` 0 every record is empty and nothing is read.
DataStatus readRecordBlocks(const std::string& dataPath, std::uint64_t subjectCount,
                            std::uint64_t itemCount, const RecordBlockConsumer& consume,
                            const std::function<void()>& afterBlock = {});

// Size in bytes of the records the header promises.
inline std::uint64_t dataSizeNeeded(std::uint64_t subjectCount, std::uint64_t itemCount) {
  return subjectCount * itemCount;
}

// Whether the file at `dataPath` holds fewer than `needed` bytes. Only a
// regular file can be measured beforehand; anything else answers false and is
// checked while it is read.
bool dataFileTooShort(const std::string& dataPath, std::uint64_t needed);

}  // namespace marlowen
