// The program's arguments: code page 866 lines, with the options that may
// stand anywhere on the command line taken out first.
#ifndef VELLOMAR_APP_ARGUMENTS_H_
#define VELLOMAR_APP_ARGUMENTS_H_

#include <string>
#include <string_view>
#include <vector>

#include "convert/convert_options.h"
#include "platform/platform.h"
#include "text/text_line.h"

// The address of the page of FAR's main help, for the ":Topic" links:
// "--main-help URL", anywhere on the command line.
constexpr std::string_view kMainHelpOption = "--main-help";

// "--utf-8", anywhere on the command line: the page in UTF-8 whatever the
// help file's encoding.
constexpr std::string_view kUtf8Option = "--utf-8";

// "--layout far|lines" and "--width N", anywhere on the command line: the
// page as FAR's viewer lays it out, or each line as written; FAR's layout
// with fixed rows of an N-column canvas.
constexpr std::string_view kLayoutOption = "--layout";
constexpr std::string_view kWidthOption = "--width";
// A canvas narrower than this holds no dialog of FAR's; a wider one no
// screen.
constexpr int kMinCanvasWidth = 20;
constexpr int kMaxCanvasWidth = 1000;

// The layout a command line asks for.
struct LayoutChoice {
  bool layoutGiven = false;
  PageLayout layout = PageLayout::kLines;
  int width = 0;         // 0: no --width
  bool invalid = false;  // a value missing or wrong, or --width with lines
};
// When pieces[*at] is --layout or --width, reads it and its value into
// choice, moves *at to the value and returns true.
bool ReadLayoutArgument(const std::vector<std::string>& pieces, size_t* at,
                        LayoutChoice* choice);
// The options for the choice; the layout is defaultLayout when the command
// line names none (--width alone asks for FAR's). False for an invalid
// choice.
bool ApplyLayout(const LayoutChoice& choice, PageLayout defaultLayout,
                 ConvertOptions* options);

// "--" ends the options: every argument after it is a name, so that a
// help file called "-x.hlf" can be given.
constexpr std::string_view kEndOfOptions = "--";

// An argument that begins with "-", is not "-" alone (standard output as
// the page) and stands before "--" where no option of the command is read:
// an option the program does not have, or one of another command (known),
// such as --version after a help file's name or --jobs without --site.
struct StrayOption {
  std::string argument;  // empty: none
  bool known = false;
};

struct Arguments {
  // Every other argument, in order, each cut to 255 bytes: the help files'
  // names, the page's name, or an option that the driver reads only as the
  // first (--help, --version, --check).
  std::vector<TextLine> values;
  // How many of values stood before "--": only the first of them may be
  // an option.
  size_t optionValues = 0;
  // The value of --main-help, whole (an address may be long); empty when
  // the option is not given. The last one given counts.
  std::string mainHelp;
  // --main-help stood last, or before an argument beginning with "-",
  // which is no address but the next option.
  bool valueMissing = false;
  // Every argument, in order, options and "--" included: a site's command
  // line (app/site.h) reads its own.
  std::vector<std::string> all;
  // The first stray option; the run ends with it before anything is
  // opened.
  StrayOption stray;
  // "--utf-8" was given.
  bool utf8Page = false;
  LayoutChoice layout;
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
// converted to it; any other is taken as code page 866 bytes.
Arguments TakeArguments(const std::vector<std::string>& split);
Arguments ArgumentsOf(const PlatformCommandLine& commandLine);

#endif  // VELLOMAR_APP_ARGUMENTS_H_
