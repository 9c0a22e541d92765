// A site from many help files:
//
//   vellomar --site OUTDIR INPUT... [--jobs N] [--main-help FILE-OR-URL]
//   vellomar --site --check INPUT... [--jobs N] [--main-help FILE-OR-URL]
//
// Each INPUT is a help file or a folder searched, folders within folders,
// for "*.hlf" in any letter case. Every help file gets its page, UTF-8, at
// OUTDIR/<its path under its INPUT>/<name>.htm (a help file named on the
// command line goes to OUTDIR itself); links into other help files and into
// FAR's main help lead to their pages; the translations of a folder link to
// each other topic by topic; OUTDIR/index.html lists them all. The help
// files are read by one thread each, --jobs at once (the processors this
// process may use by default); the pages are the same bytes whatever the
// number. With --check nothing is written: the findings of every file, and
// those of the site (links to no file or no topic, topics missing in a
// translation), as "vellomar --check" prints them.
#ifndef VELLOMAR_APP_SITE_H_
#define VELLOMAR_APP_SITE_H_

#include <string>
#include <vector>

#include "app/console.h"
#include "app/site_command.h"
#include "platform/platform.h"

// Runs the site's command line, every argument in order, and returns the
// exit status: 0 when every page and the index are written (or, with
// --check, when nothing but notes was found); kSiteExitUsage after the
// usage screen; kSiteExitRefused for a refusal, before anything is written,
// and for a check that found something; otherwise the code of the first
// failure in the order of the help files (an INPUT missing, a help file
// that cannot be read, a page that cannot be written), each reported with
// its name and the failure line while the others are still written.
int RunSite(Platform& os, Console& console,
            const std::vector<std::string>& arguments);

#endif  // VELLOMAR_APP_SITE_H_
