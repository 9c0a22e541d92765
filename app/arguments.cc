#include "app/arguments.h"

#include "text/console_text.h"

namespace {

bool IsSeparator(char c) {
  unsigned char code = static_cast<unsigned char>(c);
  return code >= 1 && code <= 32;
}

// The pieces of the command line, none empty, become the arguments: the
// options that may stand anywhere are taken out with their values before
// anything else is read, so that they cannot move a file's name from its
// place.
Arguments ReadPieces(const std::vector<std::string>& pieces) {
  Arguments arguments;
  arguments.all = pieces;
  for (size_t i = 0; i < pieces.size(); ++i) {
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
