/*
 * Gives the command-line programs one way to parse, fail and show their version, plus helpers for
 * shell words, program paths and signals. parseArguments turns CLI11's exceptions into exit
 * statuses and passes error messages through oneLine, among them those of the wholeInteger and
 * wholeNumber checks.
 */
#include "cli/program_style.h"

#include <csignal>

#include "number_text/number_reading.h"

namespace marlowen {
namespace {

// Whether `text` is written as an integer or a number; a value beyond the
// type's range is left to the checks of the value itself.
bool isWholeInteger(std::string_view text) { return readInteger(text).status != NumberStatus::notANumber; }
bool isWholeNumber(std::string_view text) { return readDecimal(text).status != NumberStatus::notANumber; }

// CLI11 takes an empty string as "accepted" and any other as the error message. `kind` is captured
// by copy because the validator outlives this call.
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
    // As a signed char, a byte of a UTF-8 letter would be negative and count as a control
    // character; unsigned, it is 0x80 or more and is kept.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      result += "\\n";
    } else if (c == '\t') {
      result += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      constexpr char hex[] = "0123456789abcdef";
      // Byte 0x1b splits into 1 and 11, which gives \x1b.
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
  // The text is built at once, so `app` must have its name before this call.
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
    // Help and version requests are ParseErrors too, so their handlers must stand before the
    // general one.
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

// With the signal ignored, a write beyond the limit returns an error (EFBIG) to its caller.
void reportFileSizeLimitAsWriteFailure() { std::signal(SIGXFSZ, SIG_IGN); }

std::string shellQuoted(const std::string& text) {
  const bool safe = !text.empty() && text.find_first_not_of(
                                         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "0123456789_./+-=:,@%") == std::string::npos;
  if (safe) return text;
  std::string quoted = "'";
  // A quote cannot stand inside single quotes, so each one closes them, adds an escaped quote and
  // opens them again: it's becomes 'it'\''s'. Empty text becomes ''.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string siblingProgram(const std::string& programPath, const std::string& name) {
  const std::size_t slash = programPath.rfind('/');
  return slash == std::string::npos ? name : programPath.substr(0, slash + 1) + name;
}

std::vector<std::string> argumentsOf(int argc, char** argv) {
  // `argc` may be 0, and then argv + 1 would lie beyond the end of the range.
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

CLI::Validator wholeInteger() { return matching(isWholeInteger, "a whole number"); }

CLI::Validator wholeNumber() { return matching(isWholeNumber, "a number"); }

}  // namespace marlowen
