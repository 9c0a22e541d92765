// A second, independent rendering of the conversion rules, over std::string
// and without TextLine, TextFile or any code of the program; the page's
// fixed texts come from the golden page of an empty help file. The fuzz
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

constexpr int kLineCapacity = 255;

// Reading lines from the bytes of a file.
class LineReader {
 public:
  explicit LineReader(std::string_view bytes) : bytes_(bytes) {}
  // No byte left, or the next one is SUB.
  bool AtEnd() const;
  // A maximum above the line's capacity counts as the capacity: the line
  // has no cell for more, and the rest of the line is skipped as for any
  // other maximum.
  std::string ReadLine(int maximum);

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// Every line the passes read: ReadLine with 255 until AtEnd.
std::vector<std::string> ReadAllLines(std::string_view bytes);

// The arguments of a command line handed over as one text: at most two,
// empty ones dropped, each cut at 255 characters.
std::vector<std::string> SplitCommandLine(std::string_view text);

// The HTML of one line, for the marker (NUL: none). centered is set as the
// line markup sets lineCentered, and left alone for an empty line.
std::string ConvertLine(std::string_view line, char marker, bool* centered);

// The whole page for a help file, with the title the page head shows.
std::string Page(std::string_view helpFile, std::string_view title);
// The page head alone, up to and including its "<PRE>" line.
std::string PageHead(std::string_view helpFile, std::string_view title);
constexpr std::string_view kPageFoot = "</PRE>\r\n</BODY>\r\n</HTML>\r\n";

}  // namespace model

#endif  // VELLOMAR_FUZZ_MODEL_H_
