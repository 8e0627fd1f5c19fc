#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The response data: `subjectCount` records of exactly `itemCount` answer
// bytes, one record per examinee, in examinee order. Bytes beyond the last
// record are ignored.
namespace marlowen {

enum class DataStatus {
  ok,
  cannotOpen,  // the file cannot be opened or read
  tooShort,    // the data end before the last record
};

// Called with a run of whole records: `recordCount` examinees starting with
// examinee `firstRecord`, `itemCount` bytes each, laid end to end. The bytes
// are valid only during the call.
using RecordBlockConsumer =
    std::function<void(const unsigned char* records, std::size_t recordCount,
                       std::uint64_t firstRecord)>;

// Where the steps of an analysis get the answers from: the response data file
// in a run, bytes in memory in tests. The steps never open files themselves.
class ResponseSource {
 public:
  ResponseSource(std::uint64_t subjectCount, std::uint64_t itemCount)
      : subjectCount_(subjectCount), itemCount_(itemCount) {}
  virtual ~ResponseSource() = default;

  std::uint64_t subjectCount() const { return subjectCount_; }
  std::uint64_t itemCount() const { return itemCount_; }

  // Hands every record, front to back, to `consume` in blocks of whole
  // records; with no items every record is empty and one call covers them
  // all. Returns how the reading ended; on anything but ok the records handed
  // over so far are all there is.
  virtual DataStatus readRecords(const RecordBlockConsumer& consume) const = 0;

 private:
  std::uint64_t subjectCount_;
  std::uint64_t itemCount_;
};

// The response data file `path`, read in blocks of about 8 MB, so memory
// stays bounded whatever its size. `afterBlock` (if set) is called after
// every block, so that a window can stay responsive.
class ResponseFile final : public ResponseSource {
 public:
  ResponseFile(std::string path, std::uint64_t subjectCount, std::uint64_t itemCount,
               std::function<void()> afterBlock = {});

  const std::string& path() const { return path_; }

  // Whether the file is a regular file that holds fewer bytes than the
  // records need. Anything else answers false and is checked while read.
  bool knownTooShort() const;

  DataStatus readRecords(const RecordBlockConsumer& consume) const override;

 private:
  std::string path_;
  std::function<void()> afterBlock_;
};

// Records held in memory; `bytes` must outlive the source.
class ResponseBytes final : public ResponseSource {
 public:
  ResponseBytes(std::string_view bytes, std::uint64_t subjectCount, std::uint64_t itemCount)
      : ResponseSource(subjectCount, itemCount), bytes_(bytes) {}

  DataStatus readRecords(const RecordBlockConsumer& consume) const override;

 private:
  std::string_view bytes_;
};

}  // namespace marlowen
