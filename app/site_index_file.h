// The index of a site, OUTDIR/index.html: every page written, by folder,
// with its topics, those no link reaches told apart; and the site's search
// beside it.
#ifndef VELLOMAR_APP_SITE_INDEX_FILE_H_
#define VELLOMAR_APP_SITE_INDEX_FILE_H_

#include <string>
#include <unordered_set>
#include <vector>

#include "app/site_model.h"
#include "app/site_passes.h"
#include "platform/platform.h"

// Writes the index, named path, as index.html of the open folder OUTDIR, a
// symbolic link there never followed; 0, or the failure's code after its
// line.
int WriteIndex(Platform& os, PlatformHandle folder, const std::string& path,
               const Site& site, const std::vector<FileResult>& results,
               const std::vector<std::unordered_set<std::string>>& reached);

// Writes the site's search beside the index, as the index: search-index.js,
// the topics of every page written, then search.js. 0, or the failure's
// code after its line.
int WriteSearch(Platform& os, PlatformHandle folder, const std::string& outdir,
                const std::vector<FileResult>& results);

#endif  // VELLOMAR_APP_SITE_INDEX_FILE_H_
