// Arbitrary bytes as a file, read line by line with arbitrary maxima.
//
// Input: when the low four bits of byte 0 are all set, a filler of
// (65536 - byte 1) bytes stands in front of the data, so that the data
// straddles the first refill of the read buffer. Byte 2 gives the number
// of maxima (1 to 8); two bytes follow for each (0 to 300), used in turn,
// one per ReadLine. The rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/model.h"
#include "text/byte_stream.h"
#include "text/line_reader.h"
#include "text/text_line.h"
#include "text/utf8.h"

namespace {

constexpr int kMaximumLimit = 300;
constexpr size_t kRefillBoundary = static_cast<size_t>(kReadBufferSize);

LineReader file;

// Lines of 200 letters ended by CR LF, cut anywhere: the data then goes on
// with the line the filler left open. Long lines keep the reads few.
std::string Filler(size_t size) {
  std::string line;
  while (line.size() < 200) line += "abcdefghijklmnopqrstuvwxyz";
  line.resize(200);
  line += "\r\n";
  std::string filler;
  while (filler.size() < size) filler += line;
  filler.resize(size);
  return filler;
}

struct Input {
  std::vector<int> maxima;
  std::string bytes;
};

Input Parse(const uint8_t* data, size_t size) {
  Input input;
  auto byte = [&](size_t i) -> int { return i < size ? data[i] : 0; };
  // Rare: a padded input costs a full read buffer in the code under test.
  bool padded = (byte(0) & 0x0F) == 0x0F;
  size_t count = static_cast<size_t>(byte(2) % 8 + 1);
  size_t at = 3;
  for (size_t k = 0; k < count; ++k, at += 2) {
    input.maxima.push_back((byte(at) << 8 | byte(at + 1)) %
                           (kMaximumLimit + 1));
  }
  if (padded) input.bytes = Filler(kRefillBoundary - byte(1));
  if (at < size) {
    input.bytes.append(reinterpret_cast<const char*>(data) + at, size - at);
  }
  return input;
}

bool HasByte(const TextLine& line, char c) {
  return View(line).find(c) != std::string_view::npos;
}

void ReadAll(const Input& input);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Input input = Parse(data, size);
  WithoutFailure([&] { ReadAll(input); });
  // The UTF-8 check that reading feeds judges the bytes as its plain,
  // byte-by-byte form does.
  Utf8Check wide;
  Utf8Check plain;
  FeedUtf8(wide, input.bytes.data(), static_cast<int>(input.bytes.size()));
  FeedUtf8Plainly(plain, input.bytes.data(),
                  static_cast<int>(input.bytes.size()));
  FUZZ_CHECK(wide.valid == plain.valid && wide.needed == plain.needed &&
                 wide.multiByte == plain.multiByte,
             input.bytes);
  return 0;
}

namespace {

void ReadAll(const Input& input) {
  const std::string_view bytes = input.bytes;
  // Nothing from the first SUB on may ever come back.
  const std::string_view beforeSub = bytes.substr(0, bytes.find('\x1A'));
  size_t unread = 0;  // how far the lines so far match beforeSub in order

  model::LineReader reader(bytes);
  MemorySource source(bytes);
  BindReading(file, source, TextLine("lines"));
  TextLine line;
  for (size_t reads = 0;; ++reads) {
    bool atEnd = AtEnd(file);
    FUZZ_CHECK(atEnd == reader.AtEnd(),
               "AtEnd after " + std::to_string(reads) + " lines");
    if (atEnd) break;
    // Every read of a file not at its end consumes at least one byte.
    FUZZ_CHECK(reads <= bytes.size() + 2, "the reading comes to an end");
    const int maximum = input.maxima[reads % input.maxima.size()];
    const int limit = maximum < kTextLineCapacity ? maximum : kTextLineCapacity;
    // Every third read is a help line, kept whole up to kHelpLineCapacity
    // and handed out from the buffer where it can be.
    if (reads % 3 == 2) {
      const HelpLine help = ReadHelpLine(file);
      bool modelDropped = false;
      FUZZ_EXPECT_EQUAL(
          reader.ReadLine(kHelpLineCapacity, &modelDropped),
          std::string(help.text),
          bytes.substr(bytes.size() > 600 ? bytes.size() - 600 : 0));
      FUZZ_CHECK(help.overlong == modelDropped, "whether a help line was cut");
      for (char c : help.text) {
        while (unread < beforeSub.size() && beforeSub[unread] != c) ++unread;
        ++unread;
      }
      continue;
    }
    // Odd reads go through the TextLine form, even ones straight into
    // storage, telling whether the rest of the line was dropped.
    bool dropped = false;
    if (reads % 2 == 1) {
      ReadLine(file, line, maximum);
    } else {
      line.length = ReadLine(file, line.cells, limit, &dropped);
    }

    FUZZ_CHECK(Length(line) >= 0 && Length(line) <= limit,
               "length " + std::to_string(Length(line)) + " for maximum " +
                   std::to_string(maximum));
    FUZZ_CHECK(
        !HasByte(line, '\n') && !HasByte(line, '\r') && !HasByte(line, '\x1A'),
        View(line));
    for (char c : View(line)) {
      while (unread < beforeSub.size() && beforeSub[unread] != c) ++unread;
      FUZZ_CHECK(unread < beforeSub.size(),
                 "a byte that is not in the file before its first SUB");
      ++unread;
    }
    bool modelDropped = false;
    FUZZ_EXPECT_EQUAL(
        reader.ReadLine(limit, &modelDropped), std::string(View(line)),
        bytes.substr(bytes.size() > 600 ? bytes.size() - 600 : 0));
    if (reads % 2 == 0) {
      FUZZ_CHECK(dropped == modelDropped, "whether the rest was dropped");
    }
  }
  // At the end every further read stores the empty text.
  line = TextLine("left over");
  ReadLine(file, line, kTextLineCapacity);
  FUZZ_CHECK(Length(line) == 0, View(line));
  FUZZ_CHECK(AtEnd(file), "AtEnd stays true");
  Close(file);
}

}  // namespace
