// A second, independent rendering of the conversion rules, over std::string
// and without TextLine, LineReader, TextWriter or any code of the program; the
// page's fixed texts come from the golden page of an empty help file. The fuzz
// targets run the real code and this model on the same input and compare.
// It is written for plainness, not speed: one rule per branch, in the order
// the rules are tried.
#ifndef VELLOMAR_FUZZ_MODEL_H_
#define VELLOMAR_FUZZ_MODEL_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace model {

// Command-line arguments and console answers keep this many characters.
constexpr int kLineCapacity = 255;
// A line of a help file is whole up to this many bytes.
constexpr int kHelpLineCapacity = 65536;

// Reading lines from the bytes of a file. A SUB ends the bytes of a line
// file; the text of a help file has been cut at its final SUB already, and
// every SUB in it is a character (subEnds false).
class LineReader {
 public:
  explicit LineReader(std::string_view bytes, bool subEnds = true)
      : bytes_(bytes), subEnds_(subEnds) {}
  // No byte left, or the next one is a SUB that ends the bytes.
  bool AtEnd() const;
  // At most maximum bytes of the line; *dropped tells whether the skipping
  // of the rest passed over more than the line's end.
  std::string ReadLine(int maximum, bool* dropped = nullptr);

 private:
  std::string_view bytes_;
  bool subEnds_;
  size_t at_ = 0;
};

// The text of a help file: its bytes up to its final SUB, the first SUB
// after which only SUB, CR and LF bytes follow; all of them without one.
std::string_view HelpText(std::string_view bytes);

// A help file as the passes read it: its encoding, and its lines, each cut
// at kHelpLineCapacity, with the numbers of the lines that were cut. Of a
// UTF-8 file the second pass drops an incomplete character at a cut; the
// first, which learns the encoding only at the file's end, does so only in
// a file that begins with a byte order mark.
struct HelpLines {
  bool utf8 = false;
  std::vector<std::string> scanned;  // as the first pass reads them
  std::vector<std::string> lines;    // as the second pass reads them
  std::vector<long> overlong;
};
HelpLines ReadHelpFile(std::string_view bytes);

// The arguments of a command line handed over as one text: empty ones
// dropped, each cut at 255 characters, "--main-help" and its value taken
// out and told at the end ("=value", or "=?" for a missing value), and
// "--utf-8" taken out and told at the end ("=utf-8").
std::vector<std::string> SplitCommandLine(std::string_view text);

// The HTML of one line, for the marker (NUL: none). centered is set as the
// line markup sets lineCentered, and left alone for an empty line. color is
// the colour in force, as the opening tag of its span (empty: none): the
// line begins with it and leaves in it the colour in force at its end.
std::string ConvertLine(std::string_view line, char marker, bool* centered,
                        std::string* color);
// The line as the page writes text of the help file: "<", ">" and the
// double quote as references, the control bytes as the references of their
// code page 866 glyphs, NUL dropped.
std::string PageText(std::string_view text);

// The whole page for a help file, with the title the page head shows; the
// title must be ASCII.
std::string Page(std::string_view helpFile, std::string_view title);
// What goes to standard error while the page is written.
std::string Warnings(std::string_view helpFile);
// The page head alone, up to and including its "<PRE>" line.
std::string PageHead(std::string_view helpFile, std::string_view title);
constexpr std::string_view kPageFoot = "</PRE>\r\n</BODY>\r\n</HTML>\r\n";

// The site's paths. A path normalised: "/" and "\\" both separate, empty
// and "." parts go, ".." takes back the part before it (kept at the start of
// a path without a root, dropped at a root); the root is "/" or a drive's
// "X:/"; a relative path with a root stands alone, else it goes on from
// base.
std::string NormalPath(std::string_view base, std::string_view relative);
// Code page 866 text in UTF-8; its bytes below 80 are ASCII.
std::string Utf8Of866(std::string_view text);
// A code page 866 name in UTF-8, every byte of it but ASCII letters, digits
// and "-._~" as %XX.
std::string EscapePathPart(std::string_view part);
// The address of the page at toPage from a page in the folder fromFolder:
// a "../" for each folder of fromFolder past the folders the two share,
// then the rest of toPage, its parts escaped and joined by "/".
std::string RelativeAddress(const std::vector<std::string>& fromFolder,
                            const std::vector<std::string>& toPage);

}  // namespace model

#endif  // VELLOMAR_FUZZ_MODEL_H_
