#include "text/byte_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

int FirstOfNaively(const std::string& bytes, int from, int length,
                   const std::string& set) {
  for (int i = 0; i < length; ++i) {
    if (set.find(bytes[from + i]) != std::string::npos) return i;
  }
  return length;
}

// Every length around the sixteen-byte steps, every start, and hits in
// every place, including past the end where they must not be seen.
TEST(FindFirstOfFiveTest, AgreesWithAPlainSearch) {
  std::mt19937 random(20261222);
  const std::string set = "\n\r~#\xF0";
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(80, 'a');
    int hits = static_cast<int>(random() % 4);
    for (int h = 0; h < hits; ++h) {
      bytes[random() % bytes.size()] = set[random() % set.size()];
    }
    int from = static_cast<int>(random() % 8);
    int length = static_cast<int>(random() % 70);
    SCOPED_TRACE(::testing::Message() << "round " << round << " from " << from
                                      << " length " << length);
    EXPECT_EQ(FindFirstOfFive(bytes.data() + from, length, '\n', '\r', '~', '#',
                              '\xF0'),
              FirstOfNaively(bytes, from, length, set));
  }
}

TEST(FindFirstOfFiveTest, EdgeCases) {
  struct Case {
    std::string bytes;
    int expected;
  };
  const Case cases[] = {
      {"", 0},
      {"x", 1},
      {"~", 0},
      {std::string(15, 'a') + "~", 15},
      {std::string(16, 'a') + "~", 16},
      {std::string(17, 'a') + "~", 17},
      {std::string(31, 'a') + "#" + std::string(5, 'a'), 31},
      {std::string(40, 'a'), 40},
      // NUL and the bytes above 127 are ordinary unless searched for.
      {std::string("\0\x80\xFF", 3) + "\r", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    EXPECT_EQ(FindFirstOfFive(c.bytes.data(), static_cast<int>(c.bytes.size()),
                              '~', '#', '\r', '~', '~'),
              c.expected);
  }
}

const ScanWidth kWidths[] = {ScanWidth::kPlain, ScanWidth::kSse2,
                             ScanWidth::kAvx2};

std::vector<int> MarkedNaively(const std::string& bytes,
                               const std::string& set) {
  std::vector<int> marked;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (set.find(bytes[i]) != std::string::npos) {
      marked.push_back(static_cast<int>(i));
    }
  }
  return marked;
}

std::vector<int> MarkedBy(const std::string& bytes, const std::string& set,
                          ScanWidth width) {
  ByteSet byteSet;
  for (char c : set) AddToSet(byteSet, c);
  const int length = static_cast<int>(bytes.size());
  // One word more than needed, to see that nothing is written past them.
  std::vector<std::uint64_t> marks(MarkWords(length) + 1, 0xA5A5A5A5A5A5A5A5u);
  // The bytes alone on the heap, so that under AddressSanitizer a read past
  // them is caught.
  std::unique_ptr<char[]> exact(new char[bytes.size()]);
  bytes.copy(exact.get(), bytes.size());
  MarkBytes(exact.get(), length, byteSet, marks.data(), width);
  EXPECT_EQ(marks.back(), 0xA5A5A5A5A5A5A5A5u);
  std::vector<int> marked;
  for (int i = NextMarked(marks.data(), 0, length); i < length;
       i = NextMarked(marks.data(), i + 1, length)) {
    marked.push_back(i);
  }
  return marked;
}

// Every width marks exactly the bytes of the set, on random lines of every
// length around the 16-, 32- and 64-byte steps, with sets of one to eight
// bytes, NUL and bytes above 127 among them.
TEST(MarkBytesTest, EveryWidthAgreesWithAPlainSearch) {
  std::mt19937 random(20261222);
  const std::string alphabet("~#@\\<>\";ab\0\x80\xFF\n\r", 15);
  for (int round = 0; round < 3000; ++round) {
    const int length = static_cast<int>(random() % 200);
    std::string bytes(static_cast<size_t>(length), 'x');
    for (char& c : bytes) {
      if (random() % 3 == 0) c = alphabet[random() % alphabet.size()];
    }
    std::string set;
    const int size = 1 + static_cast<int>(random() % 8);
    while (static_cast<int>(set.size()) < size) {
      char c = alphabet[random() % alphabet.size()];
      if (set.find(c) == std::string::npos) set += c;
    }
    SCOPED_TRACE(::testing::Message() << "round " << round);
    const std::vector<int> expected = MarkedNaively(bytes, set);
    for (ScanWidth width : kWidths) {
      if (!CanScan(width)) continue;
      EXPECT_EQ(MarkedBy(bytes, set, width), expected)
          << static_cast<int>(width);
    }
  }
}

TEST(MarkBytesTest, AnEmptySetMarksNothing) {
  for (ScanWidth width : kWidths) {
    if (!CanScan(width)) continue;
    EXPECT_EQ(MarkedBy(std::string(100, '~'), "", width), std::vector<int>{});
  }
}

TEST(NextMarkedTest, StopsAtTheBoundEvenWhereMarksRunOn) {
  const std::uint64_t marks[3] = {0, std::uint64_t{1} << 10, 1};
  EXPECT_EQ(NextMarked(marks, 0, 192), 74);
  EXPECT_EQ(NextMarked(marks, 0, 70), 70);  // the mark at 74 lies beyond
  EXPECT_EQ(NextMarked(marks, 75, 192), 128);
  EXPECT_EQ(NextMarked(marks, 75, 100), 100);
  EXPECT_EQ(NextMarked(marks, 192, 192), 192);
  EXPECT_TRUE(IsMarked(marks, 74));
  EXPECT_FALSE(IsMarked(marks, 73));
}

TEST(FindLoneCarriageReturnTest, EveryWidthAgreesWithAPlainSearch) {
  std::mt19937 random(13);
  const char kBytes[] = {'a', '\r', '\n', '\r'};
  for (int n = 0; n < 5000; ++n) {
    const int length = static_cast<int>(random() % 70);
    std::string bytes;
    // Mostly CR LF pairs, so that a lone CR stands far in.
    for (int i = 0; i <= length; ++i) {
      bytes += random() % 8 == 0 ? kBytes[random() % 4] : "a\r\n"[i % 3];
    }
    int expected = length;
    for (int i = 0; i < length; ++i) {
      if (bytes[i] == '\r' && bytes[i + 1] != '\n') {
        expected = i;
        break;
      }
    }
    for (ScanWidth width :
         {ScanWidth::kPlain, ScanWidth::kSse2, ScanWidth::kAvx2}) {
      if (!CanScan(width)) continue;
      ASSERT_EQ(FindLoneCarriageReturn(bytes.data(), length, width), expected)
          << "width " << static_cast<int>(width) << ": " << bytes;
    }
  }
}

// Every width finds the first control byte the plain search finds, on
// random runs of every length around the 16-byte step, with bytes on both
// sides of each bound (1F and 20, 7E, 7F and 80, FF) among them.
TEST(FindControlByteTest, EveryWidthAgreesWithAPlainSearch) {
  std::mt19937 random(20261225);
  const std::string alphabet("\x1F\x20\x7E\x7F\x80\xFF\t\0ab", 10);
  for (int round = 0; round < 3000; ++round) {
    const int length = static_cast<int>(random() % 100);
    std::unique_ptr<char[]> bytes(new char[static_cast<size_t>(length) + 1]);
    int expected = length;
    for (int i = 0; i < length; ++i) {
      bytes[i] = random() % 8 == 0 ? alphabet[random() % alphabet.size()] : 'x';
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (expected == length && (b < 0x20 || b == 0x7F)) expected = i;
    }
    for (ScanWidth width : kWidths) {
      if (!CanScan(width)) continue;
      EXPECT_EQ(FindControlByte(bytes.get(), length, width), expected)
          << "round " << round << " width " << static_cast<int>(width);
    }
  }
}

}  // namespace

namespace {

// Every width counts alike, over lengths around the block sizes and runs
// of matches long enough to fill a lane's count.
TEST(CountByteTest, EveryWidthCountsAlike) {
  std::mt19937 random(10);
  for (long length : {0L, 1L, 15L, 16L, 17L, 4079L, 4080L, 4081L, 70000L}) {
    for (int density : {0, 1, 50, 100}) {
      std::string bytes(static_cast<size_t>(length), 'x');
      long expected = 0;
      for (char& c : bytes) {
        if (static_cast<int>(random() % 100) < density) {
          c = '\n';
          ++expected;
        }
      }
      for (ScanWidth width :
           {ScanWidth::kPlain, ScanWidth::kSse2, ScanWidth::kAvx2}) {
        if (!CanScan(width)) continue;
        EXPECT_EQ(CountByte(bytes.data(), length, '\n', width), expected)
            << length << " " << density;
      }
    }
  }
}

}  // namespace
