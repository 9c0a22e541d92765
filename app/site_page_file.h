// A file of a site, a page or the index, written whole or not at all.
#ifndef VELLOMAR_APP_SITE_PAGE_FILE_H_
#define VELLOMAR_APP_SITE_PAGE_FILE_H_

#include <string>
#include <vector>

#include "platform/file_stream.h"
#include "platform/platform.h"
#include "text/text_line.h"
#include "text/text_writer.h"

// The file is written under an unfinished name beside it ("<name>.tmp"), a
// new file made in its folder below OUTDIR with no symbolic link on the
// way followed, and renamed into place in that folder once whole: a run
// that ends on the way leaves the old file or none, never part of one.
// (Memory out in any thread ends the process at once; the platform removes
// the unfinished files on its way out, and any leftover of a run ended
// otherwise goes with the next run.)
class SitePageFile {
 public:
  // parts: the file's path below the open folder root, its name last;
  // name: its whole name, for the failure lines.
  SitePageFile(Platform& os, PlatformHandle root,
               const std::vector<std::string>& parts, const TextLine& name);
  SitePageFile(const SitePageFile&) = delete;
  SitePageFile& operator=(const SitePageFile&) = delete;
  ~SitePageFile() { Discard(); }

  // Binds writer to the unfinished file through stream, a leftover of an
  // earlier run there removed first (a link as itself); kept as Create
  // takes it. A failure ends the run.
  void Create(TextWriter& writer, FileStream& stream,
              const FileIdentity& kept = FileIdentity());
  // Once the writer is closed: the unfinished file becomes the file. A
  // failure ends the run.
  void Finish();
  // After a failure, the stream closed: an unfinished file left goes, its
  // failure ignored, and the folder is closed.
  void Discard();

 private:
  Platform& os_;
  PlatformHandle root_;
  std::vector<std::string> parts_;
  TextLine name_;
  PlatformHandle folder_ = kNoFolder;
  std::string unfinished_;  // its name in the folder
  bool made_ = false;       // the unfinished file is this run's
};

#endif  // VELLOMAR_APP_SITE_PAGE_FILE_H_
