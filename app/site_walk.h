// The help files of a site, found from its INPUTs: each named help file,
// and every "*.hlf" under each named folder.
#ifndef VELLOMAR_APP_SITE_WALK_H_
#define VELLOMAR_APP_SITE_WALK_H_

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/console.h"
#include "app/site_model.h"
#include "platform/platform.h"

struct Walk {
  Platform& os;
  Console& console;
  Site& site;
  // The INPUT folders, by name and identity.
  std::vector<std::pair<std::string, FileIdentity>> inputFolders;
  // The help files found so far, by identity.
  std::set<std::pair<std::uint64_t, std::uint64_t>> found;
  int status = 0;  // the first failure's code
  // What the walk has to say waits until the consoles are known not to be
  // help files that it would reach.
  std::vector<std::function<void()>> reports;
};

// Adds the help files of the INPUTs to the site, in the order of the
// INPUTs, each folder's names in byte order; a file found twice, under
// whatever name, is taken once, where it was found first.
void FindHelpFiles(Walk& walk, const std::vector<std::string>& inputs);

#endif  // VELLOMAR_APP_SITE_WALK_H_
