#include "project/response_data.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "tests/support/project_builder.h"

namespace marlowen {
namespace {

// What a reading in parts handed over: per examinee, the part that got its
// record and the record's bytes.
struct Handed {
  DataStatus status = DataStatus::ok;
  std::vector<int> partOf;
  std::vector<std::string> record;
};

Handed readInParts(ResponseSource& responses, int parts) {
  responses.setPartCount(parts);
  Handed handed;
  handed.partOf.assign(responses.subjectCount(), -1);
  handed.record.resize(responses.subjectCount());
  std::mutex guard;
  handed.status = responses.readRecordsInParts(
      [&](int part, const unsigned char* records, std::size_t count, std::uint64_t first) {
        const std::lock_guard lock(guard);
        for (std::size_t r = 0; r < count; ++r) {
          EXPECT_EQ(handed.partOf[first + r], -1) << "examinee " << first + r << " handed over twice";
          handed.partOf[first + r] = part;
          handed.record[first + r] = std::string(reinterpret_cast<const char*>(records) + r * responses.itemCount(),
                                                 responses.itemCount());
        }
      });
  return handed;
}

// Every examinee reaches the part of its range once, with its own record,
// from memory and from a file, whatever the number of parts, also when the
// examinees do not divide evenly or are fewer than the parts.
TEST(ResponseData, PartsHandOverEveryRecordOnceInRangesOfExaminees) {
  const std::string data = "a1b2c3d4e5f6g7";
  testing::TempDir dir;
  testing::writeFile(dir.file("d.exo"), data);
  for (std::uint64_t examinees : {0, 1, 2, 7}) {
    for (int parts : {1, 2, 3, 5}) {
      ResponseBytes bytes(data, examinees, 2);
      ResponseFile file(dir.file("d.exo"), examinees, 2);
      for (ResponseSource* responses : {static_cast<ResponseSource*>(&bytes), static_cast<ResponseSource*>(&file)}) {
        const Handed handed = readInParts(*responses, parts);
        EXPECT_EQ(handed.status, DataStatus::ok);
        for (std::uint64_t e = 0; e < examinees; ++e) {
          int part = 0;
          while (examinees * (part + 1) / parts <= e) ++part;
          EXPECT_EQ(handed.partOf[e], part) << examinees << " in " << parts;
          EXPECT_EQ(handed.record[e], data.substr(e * 2, 2));
        }
      }
    }
  }
}

// The ending of the first part that fails is the reading's: data cut short
// in the last part, or a file that cannot be opened.
TEST(ResponseData, PartsReportTheFirstFailure) {
  ResponseBytes cut("a1b2c3d", 4, 2);
  const Handed handed = readInParts(cut, 2);
  EXPECT_EQ(handed.status, DataStatus::tooShort);
  EXPECT_EQ(handed.record[1], "b2");
  EXPECT_EQ(handed.record[2], "c3");
  EXPECT_EQ(handed.partOf[3], -1);

  ResponseFile missing("/nonexistent/d.exo", 4, 2);
  EXPECT_EQ(readInParts(missing, 3).status, DataStatus::cannotOpen);
}

}  // namespace
}  // namespace marlowen
