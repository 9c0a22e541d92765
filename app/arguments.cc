#include "app/arguments.h"

#include "text/console_text.h"

namespace {

bool IsSeparator(char c) {
  unsigned char code = static_cast<unsigned char>(c);
  return code >= 1 && code <= 32;
}

void Add(Arguments& arguments, std::string_view piece) {
  if (piece.empty()) return;
  arguments.all.emplace_back(piece);
  if (piece == kUtf8Option) {
    arguments.utf8Page = true;
    return;
  }
  if (arguments.count == kMaxArguments) return;
  arguments.values[arguments.count++] = TextLine(piece);
}

}  // namespace

Arguments SplitCommandLine(std::string_view commandLine) {
  Arguments arguments;
  // One piece at a time; a piece longer than a TextLine is cut when it is
  // added, so this fixed buffer only needs to hold 255 bytes of it.
  char piece[kTextLineCapacity];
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
    size_t length = 0;
    auto keep = [&](char c) {
      if (length < sizeof piece) piece[length] = c;
      ++length;
    };
    while (at < end && !IsSeparator(commandLine[at])) {
      if (commandLine[at] == '"') {
        ++at;
        while (at < end && commandLine[at] != '"') keep(commandLine[at++]);
        if (at < end) ++at;  // the closing quote
      } else {
        keep(commandLine[at++]);
      }
    }
    if (programName) {
      programName = false;
      continue;
    }
    Add(arguments, std::string_view(piece, length < sizeof piece ? length
                                                                 : sizeof piece));
  }
  return arguments;
}

Arguments TakeArguments(const std::vector<std::string>& split) {
  Arguments arguments;
  std::string cp866;
  for (const std::string& argument : split) {
    if (ConvertsExactlyToCp866(argument, &cp866)) {
      Add(arguments, cp866);
    } else {
      Add(arguments, argument);
    }
  }
  return arguments;
}

Arguments ArgumentsOf(const PlatformCommandLine& commandLine) {
  if (commandLine.isOneText) return SplitCommandLine(commandLine.oneText);
  return TakeArguments(commandLine.arguments);
}
