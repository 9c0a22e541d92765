#include "text/message_table.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

bool IsPrintableAscii(std::string_view text) {
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b >= 0x7F) return false;
  }
  return true;
}

size_t LeadingSpaces(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? text.size() : first;
}

bool EndsInSpace(std::string_view text) {
  return !text.empty() && text.back() == ' ';
}

TEST(MessageTableTest, EveryMessageHasBothTexts) {
  const auto rows = AllMessages();
  ASSERT_EQ(rows.size(), static_cast<size_t>(Message::kCount));
  for (size_t i = 0; i < rows.size(); ++i) {
    const MessageTexts& row = rows[i];
    EXPECT_EQ(static_cast<size_t>(row.message), i);
    ASSERT_NE(row.english, nullptr) << i;
    ASSERT_NE(row.russian, nullptr) << i;
    const std::string_view english = row.english;
    const std::string_view russian = row.russian;
    EXPECT_FALSE(english.empty()) << "message " << i << " has no English";
    EXPECT_FALSE(russian.empty()) << "message " << i << " has no Russian";
    // English passes through every console conversion as it is.
    EXPECT_TRUE(IsPrintableAscii(english)) << english;
    // A Russian text is code page 866 without control bytes.
    for (char c : russian) {
      EXPECT_GE(static_cast<unsigned char>(c), 0x20) << i;
    }
    // A piece is joined to names and numbers as its other language's is:
    // the same spaces at its ends, the same indentation on the screen.
    EXPECT_EQ(LeadingSpaces(english), LeadingSpaces(russian)) << english;
    EXPECT_EQ(EndsInSpace(english), EndsInSpace(russian)) << english;
  }
}

TEST(MessageTableTest, EachLanguageGetsItsOwnText) {
  // The Russian bytes are today's code page 866 text, byte for byte.
  EXPECT_EQ(Text(Message::kNotFoundEnd, Language::kRussian),
            " \xAD\xA5 \xAD\xA0\xA9\xA4\xA5\xAD!");
  EXPECT_EQ(Text(Message::kNotFoundEnd, Language::kEnglish), " not found!");
  EXPECT_EQ(Text(Message::kDoneMiddle, Language::kEnglish),
            " done. Written file: ");
}

}  // namespace
