#include "project/qv_items.h"

#include "project/record_io.h"

namespace marlowen {

using namespace record_io;

bool QVItems::fileget(const std::string& projectPath, std::int32_t& position) {
  if (position <= 0) return false;
  std::fstream file = openAt(projectPath, position);
  if (!file.good()) return false;

  label = readText(file, labelCapacity);
  itemType = readByte(file);
  const std::int32_t count = readInt(file);
  if (!file.good()) return false;
  optionCount = count;
  if (optionCount < 0 || optionCount > RunSettings::maxOptionsPerItem) return false;
  keyOption = readInt(file);
  itemExtra = readInt(file);
  biserial = readFloat(file);
  for (std::int32_t k = 0; k < optionCount; ++k) optionExtra[k] = readInt(file);
  readFloats(file, expectedItemScore);
  readInts(file, expectedScoreError);
  return finishRecord(file, position, /*writing=*/false);
}

bool QVItems::fileput(const std::string& projectPath, std::int32_t& position) const {
  if (position < firstRecordOffset) return false;
  if (optionCount < 0 || optionCount > RunSettings::maxOptionsPerItem) return false;
  std::fstream file = openAt(projectPath, position);
  if (!file.good()) return false;

  writeText(file, label);
  writeByte(file, itemType);
  writeInt(file, optionCount);
  writeInt(file, keyOption);
  writeInt(file, itemExtra);
  writeFloat(file, biserial);
  for (std::int32_t k = 0; k < optionCount; ++k) writeInt(file, optionExtra[k]);
  writeFloats(file, expectedItemScore);
  writeInts(file, expectedScoreError);
  return finishRecord(file, position, /*writing=*/true);
}

}  // namespace marlowen
