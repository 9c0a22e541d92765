// What holds of the site's addresses whatever the pages are: an address
// leads where it should, and it needs no escaping in an attribute.
#ifndef VELLOMAR_FUZZ_SITE_CHECK_H_
#define VELLOMAR_FUZZ_SITE_CHECK_H_

#include <string>
#include <string_view>
#include <vector>

// Empty when the address (no anchor), followed from a page in the folder
// fromFolder, leads to the page at toPage (parts in code page 866, none
// empty, "." or ".."): "../" parts first, as few as reach a folder both
// share, then the rest of the page's parts, each its UTF-8 with every byte
// but ASCII letters, digits and "-._~" as %XX of capital hex digits.
// Otherwise what is wrong.
std::string AddressMismatch(const std::vector<std::string>& fromFolder,
                            const std::vector<std::string>& toPage,
                            std::string_view address);

// The parts of a path split at "/" and "\", with the empty ones, "." and
// ".." dropped: a page's place as the walk of a folder finds it.
std::vector<std::string> WalkedParts(std::string_view path);

#endif  // VELLOMAR_FUZZ_SITE_CHECK_H_
