// The command line of a site: its options, its exit statuses, and what it
// asks for.
#ifndef VELLOMAR_APP_SITE_COMMAND_H_
#define VELLOMAR_APP_SITE_COMMAND_H_

#include <string>
#include <string_view>
#include <vector>

#include "app/arguments.h"

constexpr std::string_view kSiteOption = "--site";
constexpr std::string_view kJobsOption = "--jobs";
// The status after the usage screen, when the command line lacks something
// (OUTDIR, an INPUT, an option's value) or holds an option it does not
// know.
constexpr int kSiteExitUsage = 2;
// The status of a refusal (OUTDIR inside an INPUT folder, a page that would
// take a help file's place, two help files for one page), of a site of no
// help file, and of a check that found something.
constexpr int kSiteExitRefused = 1;
// --jobs takes at most this many.
constexpr int kMaxJobs = 1024;

// A command line of a site: "--site" anywhere on it.
bool IsSiteCommand(const std::vector<std::string>& arguments);

struct SiteCommand {
  bool check = false;
  bool strict = false;  // --strict: a check's warnings fail it too
  std::string outdir;
  std::vector<std::string> inputs;
  int jobs = 0;  // 0: the processors this process may use
  bool mainHelpGiven = false;
  std::string mainHelp;
  // FAR's layout unless --layout lines is given.
  LayoutChoice layout;
};

// False for a command line the usage screen is to answer.
bool ReadSiteCommand(const std::vector<std::string>& arguments,
                     SiteCommand* command);

#endif  // VELLOMAR_APP_SITE_COMMAND_H_
