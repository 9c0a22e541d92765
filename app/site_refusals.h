// The refusals of a site, made before anything is written, and the making
// of its folder: OUTDIR as it will be made, OUTDIR inside an INPUT folder, a
// page that would take a help file's place, two help files for one page, a
// console that is a help file.
#ifndef VELLOMAR_APP_SITE_REFUSALS_H_
#define VELLOMAR_APP_SITE_REFUSALS_H_

#include <string>
#include <vector>

#include "app/console.h"
#include "app/site_model.h"
#include "app/site_walk.h"
#include "platform/platform.h"

// OUTDIR as it will be made: the part of it that is there already, as the
// file system finds it, then the rest with "." and ".." taken as they will
// be once the folders are made.
struct SiteFolder {
  std::string existing;  // "" for the current folder
  std::vector<std::string> missing;
  std::string Path() const {
    std::string path = existing;
    for (const std::string& part : missing) path = JoinPath(path, part);
    return path;
  }
};

// Where OUTDIR will be. Returns 0 or the error of a name that cannot be
// told, after its failure line.
int PlaceOf(Platform& os, const std::string& outdir, SiteFolder* place);
// OUTDIR that is an INPUT folder or lies inside one: its pages would be
// found as help files' neighbours, and written among them. Returns 0, the
// refusal's status, or the error of a folder that cannot be told.
int RefuseSiteFolder(Walk& walk, const std::string& outdir,
                     const SiteFolder& place);
// A page that would take a help file's place, or two help files that
// would share a page. Returns 0, the refusal's status, or the error of a
// page that cannot be told.
int RefusePages(Walk& walk, const std::string& outdir);
// Nothing the run says may reach a help file it reads: ends the run, as
// RefuseConsolesOnHelpFile, at the first help file that a console is.
void RefuseConsolesOnHelpFiles(Console& console, const Site& site);
// Makes the folder and those above it that are missing; 0 or the error,
// with the name that failed in *failed.
int MakeFolders(Platform& os, const std::string& existing,
                const std::vector<std::string>& missing, std::string* failed);

#endif  // VELLOMAR_APP_SITE_REFUSALS_H_
