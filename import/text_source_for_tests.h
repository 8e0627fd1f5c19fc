#pragma once

#include <istream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "import/mapped_text.h"
#include "tests/support/project_builder.h"

namespace marlowen::testing {

// A text to read both ways a reader gets it: as a stream that is copied
// block by block, and as a mapped file shown in place.
class Source {
 public:
  // Requires a text that is not empty (an empty file is not mapped).
  explicit Source(const std::string& text) : text_(text) {
    writeFile(dir_.file("t.csv"), text);
    mapped_ = MappedText::open(dir_.file("t.csv"));
  }
  static constexpr const char* kinds[] = {"stream", "mapped"};

  // A fresh stream of the text, read from its start, of the `kind` named.
  std::istream& open(const char* kind) {
    if (std::string_view(kind) == "stream" || mapped_ == nullptr) {
      if (std::string_view(kind) != "stream") ADD_FAILURE() << "the text was not mapped";
      copied_ = std::make_unique<std::istringstream>(text_);
      return *copied_;
    }
    mapped_->pubseekpos(0, std::ios::in);
    shown_ = std::make_unique<std::istream>(mapped_.get());
    return *shown_;
  }

 private:
  std::string text_;
  TempDir dir_;
  std::unique_ptr<MappedText> mapped_;
  std::unique_ptr<std::istringstream> copied_;
  std::unique_ptr<std::istream> shown_;
};

}  // namespace marlowen::testing
