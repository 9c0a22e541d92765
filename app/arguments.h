// The program's arguments: at most two code page 866 lines.
#ifndef VELLOMAR_APP_ARGUMENTS_H_
#define VELLOMAR_APP_ARGUMENTS_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "text/text_line.h"

// The help file's name and the page's name; any further argument is ignored.
constexpr int kMaxArguments = 2;

// "--utf-8", anywhere on the command line: the page in UTF-8 whatever the
// help file's encoding.
constexpr std::string_view kUtf8Option = "--utf-8";

struct Arguments {
  int count = 0;
  TextLine values[kMaxArguments];
  // Every argument, in order, options included: a site's command line
  // (app/site.h) reads its own.
  std::vector<std::string> all;
  bool utf8Page = false;
};

// Splits a command line handed over as one text, the way Windows passes it:
// characters 1 to 32 separate; "" at the start of an argument is skipped
// like a separator; a double quote opens a quoted part that runs to the next
// double quote or the end, its quotes dropped; no escape character. The
// first piece is the program's own name.
Arguments SplitCommandLine(std::string_view commandLine);
// Takes arguments already split, as POSIX hands them over: empty ones are
// dropped and take no place. A terminal types UTF-8, so an argument that is
// UTF-8 beyond ASCII and whose every character code page 866 has is
// converted to it; any other is taken as code page 866 bytes. Each is cut
// to 255 bytes after that.
Arguments TakeArguments(const std::vector<std::string>& split);
Arguments ArgumentsOf(const PlatformCommandLine& commandLine);

#endif  // VELLOMAR_APP_ARGUMENTS_H_
