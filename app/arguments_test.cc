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
  for (const TextLine& value : arguments.values) {
    values.emplace_back(View(value));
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
      {"vellomar \t\x01 a\x1f\x20"
       "b  ",
       {"a", "b"}},
      // Every argument is kept; the driver decides which it uses.
      {"vellomar a b c d", {"a", "b", "c", "d"}},
      // An empty quoted argument is no argument.
      {"vellomar \"\" RarEze.hlf", {"RarEze.hlf"}},
      {"vellomar \"\"\"\" a", {"a"}},
      {"vellomar \"\"a", {"a"}},
      // Quoted parts keep separators and may stand anywhere.
      {"vellomar \"My Help.hlf\"", {"My Help.hlf"}},
      {"vellomar ab\"c d\"e", {"abc de"}},
      {"vellomar \"open to the end", {"open to the end"}},
      // A lone quote at the end opens a part of nothing: no argument.
      {"vellomar a \"", {"a"}},
      // No escape character.
      {"vellomar C:\\dir\\\"x y\"", {"C:\\dir\\x y"}},
      // The program's own name may be quoted and hold spaces.
      {"\"C:\\Program Files\\vellomar.exe\" a", {"a"}},
      // Code page 866 bytes are ordinary characters.
      {"vellomar \x91\xAF\xE0\xA0\xA2\xAA\xA0.hlf",
       {"\x91\xAF\xE0\xA0\xA2\xAA\xA0.hlf"}},
      // A long argument keeps its first 255 characters.
      {"vellomar " + k300 + " b", {k300.substr(0, 255), "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    EXPECT_EQ(Values(SplitCommandLine(c.commandLine)), c.expected);
  }
}

TEST(TakeArgumentsTest, DropsEmptyOnesAndConvertsUtf8) {
  struct Case {
    std::vector<std::string> split;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{}, {}},
      {{""}, {}},
      {{"", "RarEze.hlf"}, {"RarEze.hlf"}},
      {{"a", "", "b", "c"}, {"a", "b", "c"}},
      {{"with space"}, {"with space"}},
      {{std::string(256, 'y')}, {std::string(255, 'y')}},
      // A terminal types UTF-8: converted to code page 866 when every
      // character is there, taken as code page 866 bytes otherwise.
      {{"Справка.hlf", "Вывод.htm"},
       {"\x91\xAF\xE0\xA0\xA2\xAA\xA0.hlf", "\x82\xEB\xA2\xAE\xA4.htm"}},
      {{"\x91\xAF\xE0\xA0\xA2\xAA\xA0.hlf"},
       {"\x91\xAF\xE0\xA0\xA2\xAA\xA0.hlf"}},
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

// "--main-help URL" may stand anywhere and is taken out before the rest is
// read, so the help file's and the page's names keep their places.
TEST(MainHelpOptionTest, TakenOutAnywhereWithItsValue) {
  struct Case {
    std::vector<std::string> split;
    std::vector<std::string> values;
    std::string mainHelp;
    bool valueMissing;
  };
  const std::string k300 = "https://example.org/" + std::string(280, 'p');
  const Case cases[] = {
      {{"--main-help", "FarEng.htm", "h.hlf"}, {"h.hlf"}, "FarEng.htm", false},
      {{"h.hlf", "--main-help", "FarEng.htm", "o.htm"},
       {"h.hlf", "o.htm"},
       "FarEng.htm",
       false},
      {{"h.hlf", "o.htm", "--main-help", "https://x.org/FarEng.htm"},
       {"h.hlf", "o.htm"},
       "https://x.org/FarEng.htm",
       false},
      {{"--check", "a.hlf", "--main-help", "F.htm", "b.hlf"},
       {"--check", "a.hlf", "b.hlf"},
       "F.htm",
       false},
      // The last one given counts.
      {{"--main-help", "1.htm", "h.hlf", "--main-help", "2.htm"},
       {"h.hlf"},
       "2.htm",
       false},
      // The option alone.
      {{"--main-help"}, {}, "", true},
      {{"h.hlf", "--main-help"}, {"h.hlf"}, "", true},
      // Before another option, it has no value; the option stays.
      {{"--main-help", "--check", "a.hlf"}, {"--check", "a.hlf"}, "", true},
      {{"h.hlf", "--main-help", "-"}, {"h.hlf", "-"}, "", true},
      // An empty argument is no argument, so it is no value either.
      {{"--main-help", "", "h.hlf"}, {}, "h.hlf", false},
      // The value of one option is never read as the option itself.
      {{"--main-help", "x.htm", "--main-help"}, {}, "x.htm", true},
      // Only exactly so: these are names.
      {{"--MAIN-HELP", "x"}, {"--MAIN-HELP", "x"}, "", false},
      {{"--main-help=x", "h.hlf"}, {"--main-help=x", "h.hlf"}, "", false},
      // An address keeps its length; the names are cut at 255 as ever.
      {{"--main-help", k300, std::string(300, 'h')},
       {std::string(255, 'h')},
       k300,
       false},
      // Typed in UTF-8, the address is code page 866 like every argument.
      {{"--main-help", "Справка.htm", "h.hlf"},
       {"h.hlf"},
       "\x91\xAF\xE0\xA0\xA2\xAA\xA0.htm",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.split));
    const Arguments arguments = TakeArguments(c.split);
    EXPECT_EQ(Values(arguments), c.values);
    EXPECT_EQ(arguments.mainHelp, c.mainHelp);
    EXPECT_EQ(arguments.valueMissing, c.valueMissing);
  }
}

// The one text of Windows gives the same: quotes, separators and the
// program's name are read first, the option after.
TEST(MainHelpOptionTest, FromOneText) {
  const Arguments arguments = SplitCommandLine(
      "\"C:\\Far\\vellomar.exe\" --main-help \"C:\\Far Help\\FarEng.htm\" "
      "\"\" \"My Help.hlf\"");
  EXPECT_EQ(Values(arguments), std::vector<std::string>{"My Help.hlf"});
  EXPECT_EQ(arguments.mainHelp, "C:\\Far Help\\FarEng.htm");
  EXPECT_FALSE(arguments.valueMissing);
  // The program's own name is no option, whatever it is called.
  const Arguments named = SplitCommandLine("--main-help h.hlf");
  EXPECT_EQ(Values(named), std::vector<std::string>{"h.hlf"});
  EXPECT_EQ(named.mainHelp, "");
}

}  // namespace

TEST(LayoutOptionTest, TakenOutAnywhereAndApplied) {
  struct Case {
    std::vector<std::string> split;
    PageLayout defaultLayout;
    bool valid;
    PageLayout layout;
    int width;
    size_t values;  // what is left for the names
  };
  const Case cases[] = {
      {{"a.hlf"}, PageLayout::kLines, true, PageLayout::kLines, 0, 1},
      {{"a.hlf"}, PageLayout::kFar, true, PageLayout::kFar, 0, 1},
      {{"--layout", "far", "a.hlf"},
       PageLayout::kLines,
       true,
       PageLayout::kFar,
       0,
       1},
      {{"a.hlf", "b.htm", "--layout", "lines"},
       PageLayout::kFar,
       true,
       PageLayout::kLines,
       0,
       2},
      // --width alone asks for FAR's layout.
      {{"--width", "40", "a.hlf"},
       PageLayout::kLines,
       true,
       PageLayout::kFar,
       40,
       1},
      {{"--layout", "far", "--width", "1000", "a.hlf"},
       PageLayout::kLines,
       true,
       PageLayout::kFar,
       1000,
       1},
      // Fixed rows belong to FAR's layout; a value out of range or none.
      {{"--layout", "lines", "--width", "40", "a.hlf"},
       PageLayout::kLines,
       false,
       PageLayout::kLines,
       0,
       1},
      {{"--width", "19", "a.hlf"},
       PageLayout::kLines,
       false,
       PageLayout::kLines,
       0,
       1},
      {{"--width", "1001", "a.hlf"},
       PageLayout::kLines,
       false,
       PageLayout::kLines,
       0,
       1},
      {{"--width", "4x", "a.hlf"},
       PageLayout::kLines,
       false,
       PageLayout::kLines,
       0,
       1},
      {{"--width", "99999999999999999999", "a.hlf"},
       PageLayout::kLines,
       false,
       PageLayout::kLines,
       0,
       1},
      {{"--layout", "wide", "a.hlf"},
       PageLayout::kLines,
       false,
       PageLayout::kLines,
       0,
       1},
      {{"a.hlf", "--layout"},
       PageLayout::kLines,
       false,
       PageLayout::kLines,
       0,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.split));
    const Arguments arguments = TakeArguments(c.split);
    EXPECT_EQ(arguments.values.size(), c.values);
    ConvertOptions options;
    EXPECT_EQ(ApplyLayout(arguments.layout, c.defaultLayout, &options),
              c.valid);
    EXPECT_EQ(arguments.valueMissing, !c.valid && arguments.layout.invalid);
    if (c.valid) {
      EXPECT_EQ(options.layout, c.layout);
      EXPECT_EQ(options.width, c.width);
    }
  }
}

// "--" ends the options: what follows is a name, never an option, and the
// first value after it is no option of the driver's either.
TEST(EndOfOptionsTest, NamesAfterDoubleDash) {
  Arguments arguments =
      TakeArguments({"--utf-8", "--", "--utf-8", "-x.hlf", "--"});
  EXPECT_TRUE(arguments.utf8Page);
  ASSERT_EQ(arguments.values.size(), 3u);
  EXPECT_EQ(arguments.values[0], TextLine("--utf-8"));
  EXPECT_EQ(arguments.values[2], TextLine("--"));
  EXPECT_EQ(arguments.optionValues, 0u);
  EXPECT_TRUE(arguments.stray.argument.empty());
}

TEST(StrayOptionTest, FirstOneNamedUnknownOrKnown) {
  struct Case {
    std::vector<std::string> split;
    std::string stray;  // empty: none
    bool known;
  };
  const std::vector<Case> cases = {
      {{"a.hlf", "-"}, "", false},
      {{"--layout", "-x", "a.hlf"}, "", false},  // the layout's (bad) value
      {{"--main-help", "u", "--check", "a.hlf"}, "", false},
      {{"--check", "--strict", "a.hlf"}, "", false},
      {{"--site", "o", "--check", "--strict", "a"}, "", false},
      {{"--site", "o", "--jobs", "2", "--layout", "far", "a"}, "", false},
      {{"--version", "--help"}, "", false},
      {{"a.hlf", "--", "-x"}, "", false},
      {{"a.hlf", "-x", "--bogus"}, "-x", false},
      {{"--help", "--bogus"}, "--bogus", false},
      {{"--main-help", "-x"}, "-x", false},
      {{"a.hlf", "--check"}, "--check", true},
      {{"--strict", "a.hlf"}, "--strict", true},
      {{"a.hlf", "--jobs", "2"}, "--jobs", true},
      {{"--site", "o", "a", "-?"}, "-?", true},
      {{"--site", "o", "--strict", "a"}, "--strict", true},
  };
  for (const Case& c : cases) {
    const StrayOption stray = TakeArguments(c.split).stray;
    EXPECT_EQ(stray.argument, c.stray) << c.split[0] << " " << c.split[1];
    if (!c.stray.empty()) {
      EXPECT_EQ(stray.known, c.known) << c.stray;
    }
  }
}
