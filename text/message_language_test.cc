/*
 * Checks the choice between Russian and English, first from a single locale name and then from the
 * four environment variables. Both tests run a table of inputs through one function and print the
 * name or the reason of a failing row. LanguageOfEnvironment hands the name it picks to
 * LanguageOfLocaleName, so the second table is about which variable wins.
 */
#include "text/message_language.h"

#include <gtest/gtest.h>

namespace {

constexpr Language kRu = Language::kRussian;
constexpr Language kEn = Language::kEnglish;

TEST(LanguageOfLocaleNameTest, TheLanguagePartDecides) {
  struct Case {
    const char* name;
    Language language;
  };
  // The part before the first "_", "." or "@" is compared whole and with its case, so "rus" and
  // "c" give English.
  const Case cases[] = {
      {"ru_RU.UTF-8", kRu},
      {"ru", kRu},
      {"uk_UA.KOI8-U", kRu},
      {"be_BY@latin", kRu},
      {"C", kRu},
      {"C.UTF-8", kRu},
      {"POSIX", kRu},
      {"", kRu},
      {"en_US.UTF-8", kEn},
      {"de_DE", kEn},
      {"rus", kEn},
      {"en@ru", kEn},
      {"c", kEn},
      {"sr_RS@latin", kEn},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageOfLocaleName(c.name), c.language) << c.name;
  }
}

TEST(LanguageOfEnvironmentTest, GettextsOrder) {
  struct Case {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Language expected;
    const char* why;
  };
  // The first four values stand in the order of the function's parameters, and nullptr is a
  // variable that is not set. "::uk" skips two empty entries and gives Russian although LANG is
  // en_US; in "de:ru" the "de" already decides and "ru" is not looked at.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, kRu, "nothing set: C"},
      {nullptr, nullptr, nullptr, "en_US.UTF-8", kEn, "LANG"},
      {nullptr, nullptr, nullptr, "ru_RU.UTF-8", kRu, "LANG Russian"},
      {nullptr, "C", nullptr, "en_US.UTF-8", kRu, "LC_ALL over LANG"},
      {nullptr, "", nullptr, "en_US.UTF-8", kEn, "an empty LC_ALL is unset"},
      {nullptr, nullptr, "en_GB", "ru_RU", kEn, "LC_MESSAGES over LANG"},
      {nullptr, "ru_RU", "en_GB", nullptr, kRu, "LC_ALL over LC_MESSAGES"},
      {"en", nullptr, nullptr, "ru_RU.UTF-8", kEn, "LANGUAGE first"},
      {"de:ru", nullptr, nullptr, "ru_RU.UTF-8", kEn, "its first entry"},
      {"::uk", nullptr, nullptr, "en_US", kRu, "empty entries skipped"},
      {"", nullptr, nullptr, "en_US", kEn, "an empty LANGUAGE is unset"},
      {"en", "C", nullptr, "ru_RU.UTF-8", kRu, "no LANGUAGE in C"},
      {"en", nullptr, nullptr, nullptr, kRu, "no LANGUAGE without a locale"},
      {"en", nullptr, nullptr, "POSIX", kRu, "no LANGUAGE in POSIX"},
      {"en", nullptr, nullptr, "C.UTF-8", kRu, "no LANGUAGE in C.UTF-8"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageOfEnvironment(c.language, c.lcAll, c.lcMessages, c.lang),
              c.expected)
        << c.why;
  }
}

}  // namespace
