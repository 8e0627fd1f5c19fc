#include "cli/program_style.h"

namespace marlowen {
namespace {

// The end of the run of digits that starts at `at`.
std::size_t digitsEnd(std::string_view text, std::size_t at) {
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  return at;
}

std::size_t afterSign(std::string_view text, std::size_t at) {
  return at < text.size() && (text[at] == '+' || text[at] == '-') ? at + 1 : at;
}

// Optional sign, digits. Scanned by hand: a regular expression recurses once
// per character and overflows the stack on an argument of some 100,000.
bool isWholeInteger(std::string_view text) {
  const std::size_t start = afterSign(text, 0);
  const std::size_t end = digitsEnd(text, start);
  return end > start && end == text.size();
}

// Optional sign, digits with an optional point (a digit on at least one
// side), an optional exponent.
bool isWholeNumber(std::string_view text) {
  const std::size_t start = afterSign(text, 0);
  std::size_t end = digitsEnd(text, start);
  std::size_t digits = end - start;
  if (end < text.size() && text[end] == '.') {
    const std::size_t fractionEnd = digitsEnd(text, end + 1);
    digits += fractionEnd - end - 1;
    end = fractionEnd;
  }
  if (digits == 0) return false;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    const std::size_t exponent = afterSign(text, end + 1);
    end = digitsEnd(text, exponent);
    if (end == exponent) return false;
  }
  return end == text.size();
}

CLI::Validator matching(bool (*isKind)(std::string_view), const std::string& kind) {
  return CLI::Validator(
      [isKind, kind](std::string& text) -> std::string {
        if (isKind(text)) return {};
        return "\"" + text + "\" is not " + kind;
      },
      "");
}

// `text` with every control character written as an escape (\n, \t, \x1b),
// so that a message quoting an argument stays on one line.
std::string oneLine(std::string_view text) {
  std::string result;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      result += "\\n";
    } else if (c == '\t') {
      result += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      constexpr char hex[] = "0123456789abcdef";
      result += {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace

std::string_view marlowenVersion() { return MARLOWEN_VERSION; }

void addVersionFlag(CLI::App& app) {
  app.set_version_flag("--version", app.get_name() + " " + std::string(marlowenVersion()),
                       "print the program's name and version and exit");
}

std::optional<int> parseArguments(CLI::App& app, const std::vector<std::string>& arguments,
                                  std::ostream& out, std::ostream& err) {
  // CLI11 takes the arguments last one first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return exitFinished;
  } catch (const CLI::CallForVersion& version) {
    out << version.what() << "\n";
    return exitFinished;
  } catch (const CLI::ParseError& error) {
    err << app.get_name() << ": " << oneLine(error.what()) << "\n"
        << "Run " << app.get_name() << " --help for more information.\n";
    return exitUsage;
  }
  return std::nullopt;
}

std::vector<std::string> argumentsOf(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

CLI::Validator wholeInteger() { return matching(isWholeInteger, "a whole number"); }

CLI::Validator wholeNumber() { return matching(isWholeNumber, "a number"); }

}  // namespace marlowen
