#pragma once

#include <string>
#include <vector>

#include "project/qv_items.h"
#include "project/qv_options.h"
#include "project/qv_scale.h"

namespace marlowen {

// Everything one project of a batch run works on, from the set-up to the
// write-back; released as a whole when the project ends, however it ends.
struct ProjectSet {
  std::string projectPath;
  QVScale header;
  std::vector<QVItems> items;
  std::vector<QVOptions> options;  // every item's options, item after item
  std::vector<int> itemOptionCounts;
  std::vector<int> itemKeys;
  std::vector<float> optionWeights;
  std::vector<char> optionCodes;
  std::string dataPath;
  std::vector<float> normalDisplayValues;
  std::vector<float> scores;  // by examinee, in data order

  std::string companionPath(const char* extension) const { return header.dataFileBase + extension; }
};

}  // namespace marlowen
