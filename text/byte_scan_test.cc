#include "text/byte_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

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
    EXPECT_EQ(FindFirstOfFive(bytes.data() + from, length, '\n', '\r', '~',
                              '#', '\xF0'),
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

}  // namespace
