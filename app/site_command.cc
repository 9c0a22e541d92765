/*
 * Recognises a site's command line and turns its arguments into the fields of a SiteCommand. Both
 * steps look for "--site" and "--check" only ahead of the first end-of-options argument, so an
 * input after it may bear any name. Reading stops at the first bad argument with false, and the
 * fields set until then stay set.
 */
#include "app/site_command.h"

#include <algorithm>

#include "app/check.h"

namespace {

// A value that is empty or starts with '-' counts as missing, so "--site --strict" is refused
// instead of naming a folder "--strict".
bool TakesValue(const std::vector<std::string>& arguments, size_t at) {
  return at + 1 < arguments.size() && !arguments[at + 1].empty() &&
         arguments[at + 1][0] != '-';
}

}  // namespace

bool IsSiteCommand(const std::vector<std::string>& arguments) {
  const auto end =
      std::find(arguments.begin(), arguments.end(), std::string(kEndOfOptions));
  return std::find(arguments.begin(), end, std::string(kSiteOption)) != end;
}

bool ReadSiteCommand(const std::vector<std::string>& arguments,
                     SiteCommand* command) {
  const auto end =
      std::find(arguments.begin(), arguments.end(), std::string(kEndOfOptions));
  // Known before the loop, since --site takes no OUTDIR in a check, even when --check comes after
  // it.
  command->check =
      std::find(arguments.begin(), end, std::string(kCheckOption)) != end;
  bool outdirGiven = false;
  bool options = true;  // until "--"
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!options) {
      command->inputs.push_back(argument);
    } else if (argument == kEndOfOptions) {
      options = false;
    } else if (argument == kSiteOption) {
      if (command->check || outdirGiven) continue;
      if (!TakesValue(arguments, i)) return false;
      command->outdir = arguments[++i];
      outdirGiven = true;
    } else if (argument == kJobsOption) {
      if (!TakesValue(arguments, i)) return false;
      const std::string& value = arguments[++i];
      long jobs = 0;
      for (char c : value) {
        // Testing jobs before it grows keeps it at 10249 or less, so no run of digits can overflow
        // it.
        if (c < '0' || c > '9' || jobs > kMaxJobs) return false;
        jobs = jobs * 10 + (c - '0');
      }
      if (jobs < 1 || jobs > kMaxJobs) return false;
      command->jobs = static_cast<int>(jobs);
    } else if (ReadLayoutArgument(arguments, &i, &command->layout)) {
      ConvertOptions options;
      // options is thrown away: the call only tells whether the layout can be applied to FAR's.
      if (!ApplyLayout(command->layout, PageLayout::kFar, &options)) {
        return false;
      }
    } else if (argument == kMainHelpOption) {
      if (!TakesValue(arguments, i)) return false;
      command->mainHelp = arguments[++i];
      command->mainHelpGiven = true;
    } else if (argument == kStrictOption) {
      command->strict = true;
    } else if (argument == kCheckOption || argument == kUtf8Option) {
      // A site's pages are UTF-8 anyway.
    } else if (argument.size() > 2 && argument[0] == '-' &&
               argument[1] == '-') {
      return false;
    } else {
      command->inputs.push_back(argument);
    }
  }
  // --strict tells a check how to judge; a site without one has no use
  // for it.
  if (command->strict && !command->check) return false;
  return (command->check || outdirGiven) && !command->inputs.empty();
}
