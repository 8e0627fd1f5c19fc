#include "project/qv_options.h"

#include "project/record_io.h"

namespace marlowen {

using namespace record_io;

bool QVOptions::fileget(const std::string& projectPath, std::int32_t& position) {
  if (position <= 0) return false;
  std::fstream file = openAt(projectPath, position);
  if (!file.good()) return false;

  label = readText(file, labelCapacity);
  code = readByte(file);
  optionAux = readInt(file);
  weight = readFloat(file);
  readInts(file, curve);
  readInts(file, binnedCurve);
  readFloats(file, quadCoefficients);
  return finishRecord(file, position, /*writing=*/false);
}

bool QVOptions::fileput(const std::string& projectPath, std::int32_t& position) const {
  if (position < firstRecordOffset) return false;
  std::fstream file = openAt(projectPath, position);
  if (!file.good()) return false;

  writeText(file, label);
  writeByte(file, code);
  writeInt(file, optionAux);
  writeFloat(file, weight);
  writeInts(file, curve);
  writeInts(file, binnedCurve);
  writeFloats(file, quadCoefficients);
  return finishRecord(file, position, /*writing=*/true);
}

}  // namespace marlowen
