#include "app/arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

std::vector<std::string> Values(const Arguments& arguments) {
  std::vector<std::string> values;
  for (int i = 0; i < arguments.count; ++i) {
    values.emplace_back(View(arguments.values[i]));
  }
  return values;
}

TEST(SplitCommandLineTest, Table) {
  struct Case {
    std::string commandLine;
    std::vector<std::string> expected;
  };
  const std::string k300(300, 'x');
  const Case cases[] = {
      {"vellomar.exe", {}},
      {"", {}},
      {"vellomar RarEze.hlf RarEze.htm", {"RarEze.hlf", "RarEze.htm"}},
      // A run of separators, TAB and other control characters among them.
      {"vellomar \t\x01 a\x1f\x20" "b  ", {"a", "b"}},
      // Only two arguments are used.
      {"vellomar a b c d", {"a", "b"}},
      // An empty quoted argument is no argument.
      {"vellomar \"\" RarEze.hlf", {"RarEze.hlf"}},
      {"vellomar \"\"\"\" a", {"a"}},
      {"vellomar \"\"a", {"a"}},
      // Quoted parts keep separators and may stand anywhere.
      {"vellomar \"My Help.hlf\"", {"My Help.hlf"}},
      {"vellomar ab\"c d\"e", {"abc de"}},
      {"vellomar \"open to the end", {"open to the end"}},
      // No escape character.
      {"vellomar C:\\dir\\\"x y\"", {"C:\\dir\\x y"}},
      // The program's own name may be quoted and hold spaces.
      {"\"C:\\Program Files\\vellomar.exe\" a", {"a"}},
      // Code page 866 bytes are ordinary characters.
      {"vellomar \x91\xAF\xE0\xA0\xA2\xAA\xA0.hlf", {"\x91\xAF\xE0\xA0\xA2\xAA\xA0.hlf"}},
      // A long argument keeps its first 255 characters.
      {"vellomar " + k300 + " b", {k300.substr(0, 255), "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    EXPECT_EQ(Values(SplitCommandLine(c.commandLine)), c.expected);
  }
}

TEST(TakeArgumentsTest, DropsEmptyOnesAndKeepsTwo) {
  struct Case {
    std::vector<std::string> split;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{}, {}},
      {{""}, {}},
      {{"", "RarEze.hlf"}, {"RarEze.hlf"}},
      {{"a", "", "b", "c"}, {"a", "b"}},
      {{"with space"}, {"with space"}},
      {{std::string(256, 'y')}, {std::string(255, 'y')}},
      // A terminal types UTF-8: converted to code page 866 when every
      // character is there, taken as code page 866 bytes otherwise.
      {{"Справка.hlf", "Вывод.htm"},
       {"\x91\xAF\xE0\xA0\xA2\xAA\xA0.hlf", "\x82\xEB\xA2\xAE\xA4.htm"}},
      {{"\x91\xAF\xE0\xA0\xA2\xAA\xA0.hlf"}, {"\x91\xAF\xE0\xA0\xA2\xAA\xA0.hlf"}},
      {{"Spr€.hlf"}, {"Spr€.hlf"}},
      // Cut after the conversion: 300 letters are 600 bytes of UTF-8.
      {{Repeat("Ж", 300)}, {std::string(255, '\x86')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.split.size());
    EXPECT_EQ(Values(TakeArguments(c.split)), c.expected);
  }
}

// --utf-8 may stand anywhere and takes no place among the names; every
// argument, options included, stays in order for a site's command line.
TEST(ArgumentsTest, Utf8OptionAnywhereAndEveryArgumentKept) {
  struct Case {
    std::vector<std::string> split;
    std::vector<std::string> values;
    bool utf8Page;
  };
  const Case cases[] = {
      {{"a.hlf", "a.htm"}, {"a.hlf", "a.htm"}, false},
      {{"--utf-8", "a.hlf", "a.htm"}, {"a.hlf", "a.htm"}, true},
      {{"a.hlf", "--utf-8", "a.htm"}, {"a.hlf", "a.htm"}, true},
      {{"a.hlf", "a.htm", "--utf-8"}, {"a.hlf", "a.htm"}, true},
      {{"--utf-8"}, {}, true},
      {{"--UTF-8", "a.hlf"}, {"--UTF-8", "a.hlf"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.split.size());
    const Arguments arguments = TakeArguments(c.split);
    EXPECT_EQ(Values(arguments), c.values);
    EXPECT_EQ(arguments.utf8Page, c.utf8Page);
    EXPECT_EQ(arguments.all, c.split);
  }
  const Arguments split =
      SplitCommandLine("vellomar --site out \"My Help\" \"\" --jobs 2");
  EXPECT_EQ(split.all, (std::vector<std::string>{"--site", "out", "My Help",
                                                  "--jobs", "2"}));
}

}  // namespace
