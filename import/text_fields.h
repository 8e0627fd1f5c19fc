#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "project/text_cut.h"

// Small helpers for the texts an import puts into records and messages.
namespace marlowen {

// Whether `text` holds a control character (bytes 0 to 31 and 127), which
// no text of a project file may hold.
bool holdsControlCharacter(std::string_view text);

// `text` in double quotes for a message, control characters as \xNN; at
// most fileTextQuoteLimit bytes of it, with "..." where cut (messageExcerpt).
std::string shownText(std::string_view text);

// One answer byte for a message: 'A', or \xNN for a control character.
std::string shownCode(char code);

// One answer for a message: shownCode for one byte, shownText for a longer text.
std::string shownAnswer(std::string_view answer);

// "1 cell", "2 cells": `count` and `noun`, with an s unless the count is 1.
std::string counted(std::size_t count, std::string_view noun);

}  // namespace marlowen
