#include "app/arguments.h"

#include <algorithm>

#include "text/console_text.h"

namespace {

bool IsSeparator(char c) {
  unsigned char code = static_cast<unsigned char>(c);
  return code >= 1 && code <= 32;
}

// Every option of the program, for telling a stray one unknown or known.
constexpr std::string_view kOptionNames[] = {
    "-h",     "--help", "-?",      "--version", "--check", "--strict",
    "--site", "--jobs", "--utf-8", "--layout",  "--width", "--main-help"};

bool IsUsageOption(std::string_view piece) {
  return piece == "-h" || piece == "--help" || piece == "-?";
}

// The first argument before "--" that looks like an option and is none
// of the command's. The command is a site when "--site" stands before
// "--"; else the first argument that is no option of anywhere says it (a
// help file, --check, --help, --version). A value is never taken for an
// option: --layout and --width take the next argument whatever it is,
// --main-help the next that does not begin with "-", and the values of
// --site and --jobs never begin with "-".
StrayOption FindStrayOption(const std::vector<std::string>& pieces) {
  const auto end =
      std::find(pieces.begin(), pieces.end(), std::string(kEndOfOptions));
  const bool site = std::find(pieces.begin(), end, "--site") != end;
  bool check = site && std::find(pieces.begin(), end, "--check") != end;
  bool usage = false;
  bool first = true;
  bool strictFirst = false;
  for (auto at = pieces.begin(); at != end; ++at) {
    const std::string& piece = *at;
    if (piece == kLayoutOption || piece == kWidthOption) {
      if (at + 1 != end) ++at;
      continue;
    }
    if (piece == kMainHelpOption) {
      if (at + 1 != end && !(at + 1)->empty() && (*(at + 1))[0] != '-') ++at;
      continue;
    }
    if (piece == kUtf8Option) continue;
    if (site &&
        (piece == "--site" || piece == "--jobs" || piece == "--check")) {
      continue;
    }
    // "--strict" may stand before the "--check" it belongs to.
    if (!site && first && piece == "--strict") {
      strictFirst = true;
      continue;
    }
    const bool firstValue = first;
    first = false;
    if (firstValue && !site) {
      if (piece == "--check") check = true;
      if (IsUsageOption(piece) || piece == "--version") usage = true;
      if (strictFirst && !check) return StrayOption{"--strict", true};
      if (check || usage) continue;
    }
    if (piece.size() < 2 || piece[0] != '-') continue;  // a name, or "-"
    if (check && piece == "--strict") continue;
    StrayOption stray{piece, false};
    for (std::string_view name : kOptionNames) {
      if (piece == name) stray.known = true;
    }
    // What follows the usage screen or the version is not read: only an
    // option the program lacks is told.
    if (usage && stray.known) continue;
    return stray;
  }
  if (strictFirst && !check) return StrayOption{"--strict", true};
  return StrayOption();
}

// The pieces of the command line, none empty, become the arguments: the
// options that may stand anywhere are taken out with their values before
// anything else is read, so that they cannot move a file's name from its
// place.
Arguments ReadPieces(const std::vector<std::string>& pieces) {
  Arguments arguments;
  arguments.all = pieces;
  arguments.stray = FindStrayOption(pieces);
  size_t i = 0;
  for (; i < pieces.size(); ++i) {
    if (pieces[i] == kEndOfOptions) break;
    if (pieces[i] == kUtf8Option) {
      arguments.utf8Page = true;
      continue;
    }
    if (ReadLayoutArgument(pieces, &i, &arguments.layout)) {
      if (arguments.layout.invalid) arguments.valueMissing = true;
      continue;
    }
    if (pieces[i] == kMainHelpOption) {
      if (i + 1 < pieces.size() && pieces[i + 1][0] != '-') {
        arguments.mainHelp = pieces[++i];
      } else {
        arguments.valueMissing = true;
      }
      continue;
    }
    arguments.values.emplace_back(pieces[i]);  // cut to 255 bytes
  }
  arguments.optionValues = arguments.values.size();
  // After "--" every argument is a name.
  for (++i; i < pieces.size(); ++i) arguments.values.emplace_back(pieces[i]);
  return arguments;
}

}  // namespace

bool ReadLayoutArgument(const std::vector<std::string>& pieces, size_t* at,
                        LayoutChoice* choice) {
  const std::string& option = pieces[*at];
  if (option != kLayoutOption && option != kWidthOption) return false;
  if (*at + 1 >= pieces.size()) {
    choice->invalid = true;
    return true;
  }
  const std::string& value = pieces[++*at];
  if (option == kLayoutOption) {
    if (value == "far" || value == "lines") {
      choice->layoutGiven = true;
      choice->layout = value == "far" ? PageLayout::kFar : PageLayout::kLines;
    } else {
      choice->invalid = true;
    }
    return true;
  }
  long width = 0;
  for (char c : value) {
    if (c < '0' || c > '9' || width > kMaxCanvasWidth) {
      width = -1;
      break;
    }
    width = width * 10 + (c - '0');
  }
  if (value.empty() || width < kMinCanvasWidth || width > kMaxCanvasWidth) {
    choice->invalid = true;
  } else {
    choice->width = static_cast<int>(width);
  }
  return true;
}

bool ApplyLayout(const LayoutChoice& choice, PageLayout defaultLayout,
                 ConvertOptions* options) {
  if (choice.invalid) return false;
  PageLayout layout = choice.layoutGiven ? choice.layout : defaultLayout;
  if (choice.width > 0) {
    if (choice.layoutGiven && choice.layout == PageLayout::kLines) {
      return false;
    }
    layout = PageLayout::kFar;
  }
  options->layout = layout;
  options->width = choice.width;
  return true;
}

Arguments SplitCommandLine(std::string_view commandLine) {
  std::vector<std::string> pieces;
  bool programName = true;
  size_t at = 0;
  const size_t end = commandLine.size();
  for (;;) {
    while (at < end) {
      if (IsSeparator(commandLine[at])) {
        ++at;
      } else if (commandLine[at] == '"' && at + 1 < end &&
                 commandLine[at + 1] == '"') {
        at += 2;  // an empty quoted argument is no argument
      } else {
        break;
      }
    }
    if (at >= end) break;
    std::string piece;
    while (at < end && !IsSeparator(commandLine[at])) {
      if (commandLine[at] == '"') {
        ++at;
        while (at < end && commandLine[at] != '"') piece += commandLine[at++];
        if (at < end) ++at;  // the closing quote
      } else {
        piece += commandLine[at++];
      }
    }
    if (programName) {
      programName = false;
      continue;
    }
    // A lone double quote at the end makes a piece of nothing, which is
    // no argument either.
    if (!piece.empty()) pieces.push_back(std::move(piece));
  }
  return ReadPieces(pieces);
}

Arguments TakeArguments(const std::vector<std::string>& split) {
  std::vector<std::string> pieces;
  std::string cp866;
  for (const std::string& argument : split) {
    if (argument.empty()) continue;
    if (ConvertsExactlyToCp866(argument, &cp866)) {
      pieces.push_back(cp866);
    } else {
      pieces.push_back(argument);
    }
  }
  return ReadPieces(pieces);
}

Arguments ArgumentsOf(const PlatformCommandLine& commandLine) {
  if (commandLine.isOneText) return SplitCommandLine(commandLine.oneText);
  return TakeArguments(commandLine.arguments);
}
