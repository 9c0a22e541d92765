#include "text/message_language.h"

namespace {

// The language part of a locale's name: "ru" of "ru_RU.UTF-8", "C" of
// "C.UTF-8", "sr" of "sr@latin".
std::string_view LanguagePart(std::string_view name) {
  const size_t end = name.find_first_of("_.@");
  return end == std::string_view::npos ? name : name.substr(0, end);
}

bool IsSet(const char* value) {
  return value != nullptr && value[0] != '\0';
}

}  // namespace

Language LanguageOfLocaleName(std::string_view name) {
  const std::string_view part = LanguagePart(name);
  static constexpr std::string_view kRussianReaders[] = {"",   "ru", "uk",
                                                         "be", "C",  "POSIX"};
  for (std::string_view russian : kRussianReaders) {
    if (part == russian) return Language::kRussian;
  }
  return Language::kEnglish;
}

Language LanguageOfEnvironment(const char* language, const char* lcAll,
                               const char* lcMessages, const char* lang) {
  const char* locale = IsSet(lcAll)        ? lcAll
                       : IsSet(lcMessages) ? lcMessages
                       : IsSet(lang)       ? lang
                                           : "";
  const std::string_view part = LanguagePart(locale);
  // gettext reads LANGUAGE only in a locale other than C: there the
  // messages stay the untranslated ones.
  const bool cLocale = part.empty() || part == "C" || part == "POSIX";
  if (!cLocale && IsSet(language)) {
    std::string_view list = language;
    while (!list.empty()) {
      const size_t colon = list.find(':');
      const std::string_view entry = list.substr(0, colon);
      if (!entry.empty()) return LanguageOfLocaleName(entry);
      if (colon == std::string_view::npos) break;
      list.remove_prefix(colon + 1);
    }
  }
  return LanguageOfLocaleName(locale);
}
