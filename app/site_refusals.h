// The refusals of a site, made before anything is written, and the making
// of its folder: OUTDIR as it will be made, OUTDIR inside an INPUT folder, a
// page that would take a help file's place, two help files for one page, a
// console that is a help file.
#ifndef VELLOMAR_APP_SITE_REFUSALS_H_
#define VELLOMAR_APP_SITE_REFUSALS_H_

#include <string>
#include <string_view>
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
// Every name the site will write below OUTDIR, planned before the first
// write (the pages, the index and its search's two scripts, the languages
// page): refused are two help files that would share a page, compared
// without letter case as some file systems compare names; a page where a
// folder is planned or stands; a folder where a file stands; a symbolic
// link (on Windows any reparse point) where a page or a folder goes, since
// a site writes only inside OUTDIR; on Windows a device name (CON.htm); a
// page that would take a help file's place. Returns 0, the refusal's
// status, or the error of a name that cannot be told.
int RefusePages(Walk& walk, const std::string& outdir);
// The first count parts of a page's path as the plan compares them: small
// letters, joined by "/".
std::string PageKey(const std::vector<std::string>& parts, size_t count);
// Nothing the run says may reach a help file it reads: ends the run, as
// RefuseConsolesOnHelpFile, at the first help file that a console is.
void RefuseConsolesOnHelpFiles(Console& console, const Site& site);
// Opens OUTDIR, the part that is there as its name leads (a symbolic link
// followed: the user's own choice), then each missing part made and opened
// inside the last, a link there never followed. 0 with *folder open, or
// the error with the name that failed in *failed.
int OpenSiteFolder(Platform& os, const SiteFolder& place,
                   PlatformHandle* folder, std::string* failed);
// Makes the folder of those parts below the open site folder, and those
// above it that are missing, no symbolic link followed; 0 or the error.
int MakePageFolder(Platform& os, PlatformHandle root,
                   const std::vector<std::string>& folder);

#endif  // VELLOMAR_APP_SITE_REFUSALS_H_
