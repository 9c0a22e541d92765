// The language of the program's messages, and how a locale's variables
// choose it.
#ifndef VELLOMAR_TEXT_MESSAGE_LANGUAGE_H_
#define VELLOMAR_TEXT_MESSAGE_LANGUAGE_H_

#include <string_view>

// Russian is the program's first language: its texts are code page 866
// bytes, as they always were. English is for every other reader.
enum class Language { kRussian, kEnglish };

// The language of a locale's name: the part before "_", "." or "@".
// Russian for "ru", "uk", "be" (their readers read Russian), for "C",
// "POSIX" and an empty name (the bytes of a locale without a language stay
// those of old); English for any other.
Language LanguageOfLocaleName(std::string_view name);

// The language as gettext chooses the locale of messages: LC_ALL, else
// LC_MESSAGES, else LANG, the first that is set and not empty; then,
// unless that locale is C or POSIX (or none), LANGUAGE, a colon-separated
// list of languages whose first non-empty entry wins. A null pointer is a
// variable that is not set.
Language LanguageOfEnvironment(const char* language, const char* lcAll,
                               const char* lcMessages, const char* lang);

#endif  // VELLOMAR_TEXT_MESSAGE_LANGUAGE_H_
