// What a conversion is asked beyond the page, and what a caller that knows
// other help files answers it.
#ifndef VELLOMAR_CONVERT_CONVERT_OPTIONS_H_
#define VELLOMAR_CONVERT_CONVERT_OPTIONS_H_

#include <string>
#include <string_view>
#include <vector>

#include "convert/link_check.h"
#include "text/message_language.h"

// Links out of the help file, for whoever knows the other help files (a
// site of many): ":Topic" into FAR's main help and "<path\>Topic" or
// "<Module.dll>Topic" into another help file.
class OtherFiles {
 public:
  // The address for the target as the help file writes it (":" or "<" and
  // all that follows), escaped for an attribute, in UTF-8, anchor included
  // (a byte beyond ASCII is written as %XX where the page's text is
  // converted on its way); false when the target's file or topic is
  // unknown: the link is then written without an address.
  virtual bool Address(std::string_view target, std::string* address) = 0;

 protected:
  ~OtherFiles() = default;
};

// The same topic in the other languages of the help file's folder.
struct LanguageLink {
  std::string label;    // the language's own name, UTF-8 text
  std::string address;  // of the other page, escaped, UTF-8, no anchor
  // The topic's anchor on the other page when it is not the topic's name
  // (a name too long for one: "topic-N", N its number there); else empty.
  std::string anchor;
};
class Translations {
 public:
  // The other languages' pages that hold the topic of that name, as the
  // help file writes it; none for a topic that has no translation.
  virtual void LinksFor(std::string_view topic,
                        std::vector<LanguageLink>* links) = 0;

 protected:
  ~Translations() = default;
};

// How a page lays the text out: each line as the help file writes it
// (lines), or as FAR's help viewer shows it, paragraphs joined and cut to
// its window (far).
enum class PageLayout { kLines, kFar };

// The canvas of FAR's layout when none is given: FAR's help window on an
// 80-column console, less its frame.
constexpr int kFarCanvasWidth = 78;

// What a page of a site shows around its help file's text: the site's
// panel (its name, the file's topics and its other languages), the page's
// title and language. Plain texts, UTF-8; addresses escaped as the pages
// write them (RelativeAddress), anchors as the page's attributes hold them.
struct SitePage {
  std::string root;        // OUTDIR from the page: "", "../", ...
  std::string siteName;    // the index's link in the panel
  std::string plugin;      // the title's first part, the heading of last resort
  std::string lang;        // the page's language, BCP 47; empty: unknown
  bool customCss = false;  // OUTDIR holds the author's custom.css
  struct Topic {
    std::string anchor;
    std::string title;
  };
  std::vector<Topic> topics;  // by the first pass's numbers, in file order
  int contents = -1;          // the Contents topic's number
  // The same help file in the other languages of its folder (no anchor).
  std::vector<LanguageLink> languages;
};

// What a conversion is asked beyond the page.
struct ConvertOptions {
  PageLayout layout = PageLayout::kLines;
  // FAR's layout with fixed rows, exactly FAR's screen for a canvas of
  // this many columns (--width N); 0: the browser wraps the paragraphs
  // (they are cut as on the default canvas).
  int width = 0;
  // The address of the page of FAR's main help ("--main-help"), code page
  // 866 as the command line gives it: a ":Topic" link goes there. Empty:
  // such a link is written without an address.
  std::string_view mainHelp;
  // When given, the findings for the help file's author are collected here
  // (the page is written all the same; a checker writes it to nothing).
  CheckLog* check = nullptr;
  // The page in UTF-8 whatever the help file's encoding ("--utf-8", a
  // site): code page 866 text converted, control bytes as the characters
  // of their glyphs rather than references.
  bool utf8Page = false;
  // For a site: the other help files, and the other languages' pages; on
  // the empty line after each topic's title go the links to that topic in
  // each other language.
  OtherFiles* otherFiles = nullptr;
  Translations* translations = nullptr;
  // A page of a site in FAR's layout: the site's frame around the text.
  const SitePage* site = nullptr;
  // The line end of the warnings, those of a console: the platform's
  // (PlatformMessageLineEnd), which the command sets.
  std::string_view warningLineEnd = "\r\n";
  // The language of the warnings (the console's).
  Language language = Language::kRussian;
};

#endif  // VELLOMAR_CONVERT_CONVERT_OPTIONS_H_
