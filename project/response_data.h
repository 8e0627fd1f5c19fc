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

// Called by one of several readers working at once with a run of whole
// records of its part (0 for the first): as RecordBlockConsumer otherwise.
using PartRecordConsumer =
    std::function<void(int part, const unsigned char* records, std::size_t recordCount,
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
  DataStatus readRecords(const RecordBlockConsumer& consume) const {
    return readRange(0, subjectCount_, true, consume);
  }

  // How many parts readRecordsInParts splits the examinees into: the number
  // fixed by setPartCount, else two when the machine has two processors or
  // more and the records fill at least a megabyte (a second thread costs
  // more than it saves on less), else one.
  int partCount() const;
  // Fixes the number of parts (at least 1; 0 restores the choice above).
  void setPartCount(int parts) { parts_ = parts; }

  // Hands every record once to `consume`, the examinees split into
  // partCount() ranges of consecutive examinees (part p of P holds examinees
  // [n p / P, n (p + 1) / P)) that are read at the same time: part 0 on the
  // calling thread, every other part on a thread of its own, each front to
  // back in blocks of whole records. `consume` must allow calls for
  // different parts at once. Returns once every part has ended: ok, or the
  // ending of the first part in examinee order that did not end ok.
  DataStatus readRecordsInParts(const PartRecordConsumer& consume) const;

 protected:
  // Hands the records [first, first + count) to `consume` front to back in
  // blocks, as readRecords does for all of them; `callingThread` is true
  // when called on the thread that asked for the reading. Requires
  // first + count <= subjectCount().
  virtual DataStatus readRange(std::uint64_t first, std::uint64_t count, bool callingThread,
                               const RecordBlockConsumer& consume) const = 0;
  // Whether parts of the records can be read at the same time.
  virtual bool splittable() const { return true; }

 private:
  std::uint64_t subjectCount_;
  std::uint64_t itemCount_;
  int parts_ = 0;
};

// The response data file `path`, read in blocks of about 8 MB (one buffer
// per part being read), so memory stays bounded whatever its size. Only a
// regular file is read in parts. `afterBlock` (if set) is called after every
// block read on the calling thread, so that a window can stay responsive.
class ResponseFile final : public ResponseSource {
 public:
  ResponseFile(std::string path, std::uint64_t subjectCount, std::uint64_t itemCount,
               std::function<void()> afterBlock = {});

  const std::string& path() const { return path_; }

  // Whether the file is a regular file that holds fewer bytes than the
  // records need. Anything else answers false and is checked while read.
  bool knownTooShort() const;

 protected:
  DataStatus readRange(std::uint64_t first, std::uint64_t count, bool callingThread,
                       const RecordBlockConsumer& consume) const override;
  bool splittable() const override;

 private:
  std::string path_;
  std::function<void()> afterBlock_;
};

// Records held in memory; `bytes` must outlive the source.
class ResponseBytes final : public ResponseSource {
 public:
  ResponseBytes(std::string_view bytes, std::uint64_t subjectCount, std::uint64_t itemCount)
      : ResponseSource(subjectCount, itemCount), bytes_(bytes) {}

 protected:
  DataStatus readRange(std::uint64_t first, std::uint64_t count, bool callingThread,
                       const RecordBlockConsumer& consume) const override;

 private:
  std::string_view bytes_;
};

}  // namespace marlowen
