/*
 * Picks between a name and a short substitute by the name's length. The returned view points into
 * the caller's name or into storage, so both must outlive it. Another call with the same storage
 * can overwrite an earlier result.
 */
#include "html/anchor_name.h"

#include <cstdint>

namespace {

std::string_view Numbered(std::string_view name, std::string_view prefix,
                          int index, std::string* storage) {
  if (name.size() <= kLongestAnchor) return name;
  storage->assign(prefix);
  storage->append(std::to_string(static_cast<long>(index) + 1));
  return *storage;
}

}  // namespace

std::string_view TopicAnchorName(std::string_view name, int topic,
                                 std::string* storage) {
  return Numbered(name, "topic-", topic, storage);
}

std::string_view AliasAnchorName(std::string_view name, int alias,
                                 std::string* storage) {
  return Numbered(name, "alias-", alias, storage);
}

std::string_view InnerAnchorName(std::string_view name, std::string* storage) {
  if (name.size() <= kLongestAnchor) return name;
  // FNV-1a: the same bytes give the same name on every platform.
  std::uint64_t hash = 0xCBF29CE484222325u;
  for (char c : name) {
    // Without the cast a signed char from 80 hex up would spread its sign into the upper bits and
    // change the hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001B3u;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  storage->assign("anchor-");
  for (int shift = 60; shift >= 0; shift -= 4) {
    *storage += kHex[(hash >> shift) & 0xF];
  }
  return *storage;
}
