// The help file, and standard input, as lines: the reading rules applied to
// the bytes of a ByteSource, one line at a time.
//
// The rules: a line ends at LF, a CR before it (or anywhere in the line) is
// dropped; a line keeps at most its first maxLength bytes and the rest is
// skipped up to the line's end, where a lone CR ends the line too. Of
// standard input a SUB byte ends the text: nothing at it or after it is
// read. A help file's text ends only at its final SUB, the first one that
// nothing but SUB, CR and LF bytes follow (files of old padded their end
// so); any other SUB is a character, as help files use it for the arrow
// glyph.
#ifndef VELLOMAR_TEXT_LINE_READER_H_
#define VELLOMAR_TEXT_LINE_READER_H_

#include <cstdint>
#include <string_view>

#include "text/byte_hash.h"
#include "text/byte_scan.h"
#include "text/byte_stream.h"
#include "text/text_line.h"
#include "text/utf8.h"

// A line of the help file is kept whole up to this many bytes, its line end
// not counted; the rest of a longer one is skipped and reported. Real help
// files have lines of 1,200 bytes; the limit keeps the conversion's memory
// fixed whatever a file holds.
constexpr int kHelpLineCapacity = 65536;
// Reading goes through a buffer of this size, so a help file costs one
// read per 64 KiB rather than one per line or per byte.
constexpr int kReadBufferSize = 65536;

constexpr char kLineFeed = 10;
constexpr char kCarriageReturn = 13;
constexpr char kEndOfFile = 26;  // SUB: nothing after it is ever read

// A line as the reader hands it out: its bytes, without the line end, good
// until the next read; its number, from 1 at the file's start or its last
// reopening; and whether a byte other than its line end was dropped past
// kHelpLineCapacity.
struct HelpLine {
  std::string_view text;
  long number = 0;
  bool overlong = false;
};

// Used through the procedures below; its fields are theirs alone.
struct LineReader {
  TextLine name;  // for the failure line; empty for standard input
  bool open = false;
  ByteSource* source = nullptr;

  char buffer[kReadBufferSize];
  int position = 0;
  int end = 0;
  // The first SUB in the buffer, or end: searched once per refill, so
  // reading a line need not look for it.
  int firstEndOfFile = 0;
  bool endOfData = false;  // a read returned nothing; none is tried again

  // Set for standard input: its first SUB ends it. Else the text ends at
  // textEnd, when that is known (0 or more), and every SUB is a character.
  bool subEndsText = true;
  std::int64_t textEnd = -1;
  // Where buffer[0] stands in the file, and every byte read so far, with
  // their hash.
  std::int64_t bufferStart = 0;
  std::int64_t bytesRead = 0;
  ByteHash hash;
  // The final SUB of the bytes read so far: the first SUB after the last
  // byte that is neither SUB, CR nor LF; -1 while there is none.
  std::int64_t finalSub = -1;
  // When set, every byte read before the file's first SUB is fed to it
  // (fedUpTo: the bytes of the buffer fed so far).
  Utf8Check* utf8Check = nullptr;
  int fedUpTo = 0;
  // The line breaks (LF and CR) of the whole buffer, found once per refill
  // in one pass of the widest search the processor has, so a line costs no
  // search of its own: bit i stands for buffer[i].
  ScanWidth scanWidth = BestScanWidth();
  std::uint64_t breakMarks[MarkWords(kReadBufferSize)];

  long lineNumber = 0;
  // Set for a UTF-8 file: a line cut at kHelpLineCapacity loses the
  // incomplete character at the cut as well.
  bool wholeCharacters = false;
  // Where a line goes that cannot be handed out from the buffer itself.
  char line[kHelpLineCapacity];
};

// Binds the reader to its bytes, before the first; a reader that is open is
// closed first. The source must outlive the binding.
void BindReading(LineReader& reader, ByteSource& source, const TextLine& name);

// A help file: every SUB is a character, and the text ends at textEnd
// bytes when that is 0 or more (as TextLength found it), else at the data's
// end.
void ReadAsHelpFile(LineReader& reader, std::int64_t textEnd);
// Once the whole file has been read as a help file: the bytes of its text,
// those before its final SUB.
inline std::int64_t TextLength(const LineReader& reader) {
  return reader.finalSub >= 0 ? reader.finalSub : reader.bytesRead;
}

// Each of these either succeeds or ends the run by FailRun.
// Reading starts again at the first byte, with line 1; the reading rules
// stay as they were set.
void Reopen(LineReader& reader);
// No line is left: the bytes are at the text's end.
bool AtEnd(LineReader& reader);
// Reads what the source still holds, past the text's end, so that
// bytesRead and hash are those of every byte the source has, or stops once
// more than limit bytes have been read (a source without end); nothing
// more can be read as lines.
void ReadToEnd(LineReader& reader, std::int64_t limit);
// From now on every byte of the file up to its first SUB, those already in
// the buffer included, goes through check, the skipped rests of long lines
// too. A null check ends the watching.
void WatchUtf8(LineReader& reader, Utf8Check* check);
// Consumes the byte order marks at the current position, one after another;
// returns how many there were.
int SkipByteOrderMarks(LineReader& reader);
// The next line, numbered. A line that lies whole in the buffer is handed
// out from there, with no copy; AtEnd leaves it as it is.
HelpLine ReadHelpLine(LineReader& reader);
// Every whole line that stands in the buffer from the position on, as one
// stretch of lines with their line ends, consumed: each ended by LF or
// CR LF, with no other CR, none longer than kHelpLineCapacity. For a reader
// to whom only the bytes of lines matter, not where each begins or its
// number: the lines of a stretch are not counted, so the numbers of later
// lines are of no use. Empty when the next line is not such a line:
// ReadHelpLine takes it. Good until the next read.
std::string_view ReadWholeLines(LineReader& reader);
// One line by the reading rules, at most maxLength bytes of it, into cells,
// which hold at least maxLength bytes; returns its length. When dropped is
// given, it tells whether the skipping of the line's rest dropped a byte
// other than its line end. Lines read so are not numbered.
int ReadLine(LineReader& reader, char* cells, int maxLength,
             bool* dropped = nullptr);
// The same into a TextLine, a maximum above 255 counting as 255: an answer
// typed at the console.
void ReadLine(LineReader& reader, TextLine& line, int maxLength);
// The reader is closed also when the source's close fails; the failure is
// reported afterwards.
void Close(LineReader& reader);

#endif  // VELLOMAR_TEXT_LINE_READER_H_
