/*
 * Create opens the target's folder and a new file in it, Finish renames that file to its final
 * name, and Discard cleans up. They share one folder handle, so removal, creation and rename act
 * in the same folder. made_ is true only while an unfinished file of this run is left to rename or
 * remove.
 */
#include "app/site_page_file.h"

#include "text/failure.h"

namespace {

constexpr std::string_view kUnfinished = ".tmp";

}  // namespace

SitePageFile::SitePageFile(Platform& os, PlatformHandle root,
                           const std::vector<std::string>& parts,
                           const TextLine& name)
    : os_(os), root_(root), parts_(parts), name_(name) {}

void SitePageFile::Create(TextWriter& writer, FileStream& stream,
                          const FileIdentity& kept) {
  // Without this, size() - 1 below would wrap around.
  if (parts_.empty()) FailRunOwnCode(kErrorNotOpen, "Create", name_);
  size_t failed = 0;
  if (folder_ == kNoFolder) {
    if (int error = OpenFolderBelow(os_, root_, parts_, parts_.size() - 1,
                                    false, &folder_, &failed)) {
      folder_ = kNoFolder;
      FailRun(error, "Create", name_);
    }
  }
  unfinished_ = parts_.back() + std::string(kUnfinished);
  const TextLine unfinishedName(std::string(View(name_)) +
                                std::string(kUnfinished));
  // The suffix adds 4 bytes, so a name of kTextLineCapacity - 3 is already one too long.
  if (unfinished_.size() > static_cast<size_t>(kTextLineCapacity)) {
    FailRun(PlatformNameTooLongCode(), "Create", name_);
  }
  const int error = os_.Remove(folder_, TextLine(unfinished_));
  if (error != 0 && !PlatformNamesNothing(error)) {
    FailRun(error, "Remove", unfinishedName);
  }
  if (writer.open) Close(writer);
  const int opened = stream.OpenUnfinishedIn(folder_, unfinished_);
  // Made by this run from here on, whatever fails next: it goes then.
  made_ = opened == 0;
  BindCreated(writer, stream, unfinishedName, kept, opened);
}

void SitePageFile::Finish() {
  // A check run gets here without Create and has nothing to rename.
  if (!made_) return;
  if (int error =
          os_.Rename(folder_, TextLine(unfinished_), TextLine(parts_.back()))) {
    FailRun(error, "Create", name_);
  }
  // Cleared only after the rename succeeds, so a failed one leaves the file for Discard to remove.
  made_ = false;
}

void SitePageFile::Discard() {
  if (made_) os_.Remove(folder_, TextLine(unfinished_));
  made_ = false;
  // The root is the caller's.
  if (folder_ != kNoFolder && folder_ != root_) os_.Close(folder_);
  // Reset so that the destructor's second call does nothing.
  folder_ = kNoFolder;
}
