#include "text/byte_hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <set>
#include <string>

namespace {

std::uint64_t HashInPieces(const std::string& bytes, size_t piece) {
  ByteHash hash;
  for (size_t at = 0; at < bytes.size(); at += piece) {
    const size_t size = std::min(piece, bytes.size() - at);
    FeedHash(hash, bytes.data() + at, static_cast<int>(size));
  }
  return HashValue(hash);
}

// However the bytes are cut into reads, the value is the same.
TEST(ByteHashTest, PiecesDoNotMatter) {
  std::mt19937 random(866);
  for (size_t size : {0, 1, 7, 8, 9, 63, 64, 65, 1000}) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    const std::uint64_t whole = HashInPieces(bytes, bytes.size() + 1);
    for (size_t piece : {1, 2, 3, 5, 8, 13, 64}) {
      EXPECT_EQ(HashInPieces(bytes, piece), whole) << size << " " << piece;
    }
  }
}

// The changes a file undergoes between two reads: a byte changed, two
// lines swapped, a byte more or less, NUL bytes added at the end.
TEST(ByteHashTest, ChangesGiveOtherValues) {
  const std::string base = "@A\r\n$Title\r\ntext\r\n@B\r\nmore text\r\n";
  std::string changed = base;
  changed[5] = 'X';
  const std::string cases[] = {
      base,
      changed,
      "@B\r\nmore text\r\n@A\r\n$Title\r\ntext\r\n",
      base + "\n",
      base.substr(0, base.size() - 1),
      base + std::string(1, '\0'),
      base + std::string(8, '\0'),
      "",
      std::string(1, '\0'),
      std::string(8, '\0'),
  };
  std::set<std::uint64_t> values;
  for (const std::string& bytes : cases) values.insert(HashInPieces(bytes, 3));
  EXPECT_EQ(values.size(), std::size(cases));
}

}  // namespace
