/*
 * Writes text to a page or string with bytes replaced through lookup tables, or in UTF-8 text by
 * numeric references. The escaping writers differ mainly in how they move the bytes: WriteHelpText
 * jumps between the bytes a scan finds, WriteEscaped gathers runs, and WriteEscapedDensely fills
 * the page's buffer directly when there is room. With viaCp866 set, the two UTF-8 writers turn
 * bytes from 80 hex up into ASCII.
 */
#include "html/escaping.h"

#include <cstring>

#include "text/byte_scan.h"

namespace {

constexpr char kHexDigitChars[] = "0123456789ABCDEF";

// The longest reference.
constexpr int kLongestReference = 7;

}  // namespace

void WriteHelpText(TextWriter& page, std::string_view text,
                   const Escapes& escapes) {
  const char* bytes = text.data();
  int left = static_cast<int>(text.size());
  while (left > 0) {
    const int run = FindControlByte(bytes, left, BestScanWidth());
    Write(page, std::string_view(bytes, static_cast<size_t>(run)));
    // A run as long as what is left means that the scan found nothing, and bytes[run] would lie
    // past the end.
    if (run == left) return;
    const Expansion& e = escapes[static_cast<unsigned char>(bytes[run])];
    Write(page, std::string_view(e.bytes, static_cast<size_t>(e.length)));
    bytes += run + 1;
    left -= run + 1;
  }
}

void WriteEscaped(TextWriter& page, std::string_view text,
                  const Escapes& escapes) {
  // Names and short texts: a run of bytes that stand for themselves goes in
  // one piece, each other byte through the table.
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsEscaped(escapes, text[i])) continue;
    const Expansion& e = escapes[static_cast<unsigned char>(text[i])];
    Write(page, text.substr(run, i - run));
    Write(page, std::string_view(e.bytes, static_cast<size_t>(e.length)));
    run = i + 1;
  }
  Write(page, text.substr(run));
}

void WriteEscapedDensely(TextWriter& page, std::string_view text,
                         const Escapes& escapes) {
  // Room for the worst case, every byte a reference, and eight bytes over
  // for the last copy: then the text goes straight into the buffer.
  const int size = static_cast<int>(text.size());
  // Ten bytes ask for 78: references take at most 70, so the last eight-byte copy, starting no
  // later than 63, stays inside. A null result leads to the loop below, which writes piece by
  // piece.
  if (char* out = RoomFor(page, size * kLongestReference + 8)) {
    for (char c : text) {
      const Expansion& e = escapes[static_cast<unsigned char>(c)];
      // Eight bytes are copied whatever the length; out moves on by the real length, so the next
      // copy covers the surplus.
      std::memcpy(out, e.bytes, 8);
      out += e.length;
    }
    Commit(page, out);
    return;
  }
  for (char c : text) {
    const Expansion& e = escapes[static_cast<unsigned char>(c)];
    Write(page, std::string_view(e.bytes, static_cast<size_t>(e.length)));
  }
}

void AppendEscaped(std::string& out, std::string_view text,
                   const Escapes& escapes) {
  for (char c : text) {
    const Expansion& e = escapes[static_cast<unsigned char>(c)];
    out.append(e.bytes, static_cast<size_t>(e.length));
  }
}

void WriteUtf8Text(TextWriter& page, std::string_view text, bool viaCp866) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80 || !viaCp866) {
      const Expansion& e = kOutsideEscapes[b];
      Write(page, std::string_view(e.bytes, static_cast<size_t>(e.length)));
      continue;
    }
    // A whole sequence as one reference; a stray byte as the replacement
    // character.
    const int size = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    // The mask keeps the lead byte's payload: E2 82 AC starts with 2, becomes 130, then 8364, and
    // is written as "&#8364;".
    unsigned code = size == 1 ? b : b & (0x3F >> (size - 1));
    int k = 1;
    for (; k < size && i + k < text.size() &&
           (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
         ++k) {
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    // Only the lead byte is given up: i has not moved past the others, so a following ASCII byte
    // is still handled by itself, and each leftover continuation byte gets its own replacement.
    if (size == 1 || k < size) {
      Write(page, "&#65533;");
      continue;
    }
    char reference[16];
    int length = 0;
    char digits[10];
    int count = 0;
    for (; code > 0; code /= 10) {
      digits[count++] = static_cast<char>('0' + code % 10);
    }
    reference[length++] = '&';
    reference[length++] = '#';
    while (count > 0) reference[length++] = digits[--count];
    reference[length++] = ';';
    Write(page, std::string_view(reference, static_cast<size_t>(length)));
    // The loop's own ++i takes the remaining byte of the sequence.
    i += static_cast<size_t>(size - 1);
  }
}

void WriteUtf8Address(TextWriter& page, std::string_view address,
                      bool viaCp866) {
  if (!viaCp866) {
    Write(page, address);
    return;
  }
  for (char c : address) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      Write(page, c);
      continue;
    }
    const char escaped[3] = {'%', kHexDigitChars[b >> 4],
                             kHexDigitChars[b & 0xF]};
    Write(page, std::string_view(escaped, 3));
  }
}
