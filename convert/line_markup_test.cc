#include "convert/line_markup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "convert/first_pass.h"
#include "tests/test_support.h"

namespace {

// A part of a true colour: "-" for none, "T" and six hex digits for a
// 24-bit colour, the decimal index of a console colour.
std::string TruePart(std::int32_t value, bool direct) {
  if (value < 0) return "-";
  if (!direct) return std::to_string(value);
  char hex[12];
  std::snprintf(hex, sizeof hex, "T%06X", static_cast<unsigned>(value));
  return hex;
}

// The runs of a line, one short word each: P(text) plain, E(text) to be
// escaped, R(c) a clipped reference, H a highlight mark, C(bf) a colour
// code, C(fg/bg) a true colour, /C a colour end, [kind:text] a link's
// start, | its text's start, ] its end; ^ first for a centred line.
std::string Describe(const ParsedLine& line) {
  std::string out = line.centered ? "^" : "";
  for (const Run& run : line) {
    switch (run.kind) {
      case RunKind::kPlain: out += "P(" + std::string(run.text) + ")"; break;
      case RunKind::kEscaped: out += "E(" + std::string(run.text) + ")"; break;
      case RunKind::kClippedReference:
        out += "R(" + std::string(run.text) + ")";
        break;
      case RunKind::kHighlight: out += "H"; break;
      case RunKind::kColor:
        if (run.color.code) {
          out += std::string("C(") + run.color.background +
                 run.color.foreground + ")";
        } else {
          out +=
              "C(" +
              TruePart(run.color.trueForeground, run.color.foregroundDirect) +
              "/" +
              TruePart(run.color.trueBackground, run.color.backgroundDirect) +
              ")";
        }
        break;
      case RunKind::kColorEnd: out += "/C"; break;
      case RunKind::kLinkStart: {
        static const char* const kKinds[] = {"outside", "written", "topic",
                                             "address", "main",    "title"};
        out += std::string("[") + kKinds[static_cast<int>(run.link)] + ":" +
               std::string(run.text);
        if (run.toAnchor) out += "??" + std::string(run.anchor);
        break;
      }
      case RunKind::kLinkText: out += "|"; break;
      case RunKind::kLinkEnd: out += "]"; break;
    }
  }
  return out;
}

struct Case {
  std::string line;
  std::string runs;
};

// Lines parsed against a file's topics, as the second pass parses them:
// what each rule makes of a line, and the findings and reached topics that
// come back beside the runs.
TEST(ParseLineTest, RunsOfEachRule) {
  HelpText help(
      ".Options CtrlColorChar=\\\r\n@Contents\r\n@Keys\r\n@??mark\r\n"
      "@K=Keys\r\n");
  const HelpFacts facts = ScanHelp(help.file());
  LineRules rules = RulesWithMarker('\\');
  rules.names = &facts.topics;
  rules.currentTopic = 1;
  rules.check = true;
  const std::vector<Case> cases = {
      {"plain words", "P(plain words)"},
      // Doubled specials once; a lone "@" joins the text around it.
      {"a~~b##c@@d a@b", "P(a~)P(b#)P(c@)P(d a@b)"},
      {"#bold# <x>", "HP(bold)HP( )E(<x>)"},
      {"^centred", "^P(centred)"},
      {"\\1Fcolour\\- end", "C(1F)P(colour)/CP( end)"},
      {"\\(T00FF00:)green", "C(T00FF00/-)P(green)"},
      // Links: to a topic, through an alias, in another case, to an anchor,
      // to nowhere (Contents), out of the page.
      {"~k~@Keys@", "[topic:Keys|P(k)]"},
      {"~k~@K@", "[topic:Keys|P(k)]"},
      {"~k~@keys@", "[topic:Keys|P(k)]"},
      {"~m~@??mark@", "[topic:Keys??mark|P(m)]"},
      {"~x~@Nowhere@", "[topic:Contents|P(x)]"},
      {"~w~@http://x.org/@", "[outside:P(http://x.org/)|P(w)]"},
      {"~f~@:Panels@", "[title:Panels|P(f)]"},
      {"~o~@<Other\\>T@", "[title:<Other\\>T|P(o)]"},
      // An incomplete link is text.
      {"~open", "P(~open)"},
  };
  auto parse = std::make_unique<LineParse>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    LineState state;
    EXPECT_EQ(Describe(ParseLine(rules, state, c.line, *parse)), c.runs);
  }
  // What the check learns of a line comes back with its runs.
  LineState state;
  ParseLine(rules, state, "~a~@keys@ ~b~@Nowhere@ ~c", *parse);
  ASSERT_EQ(parse->findings.size(), 3u);
  EXPECT_EQ(parse->findings[0].kind, FindingKind::kCaseOnlyTarget);
  EXPECT_EQ(parse->findings[1].kind, FindingKind::kMissingTarget);
  EXPECT_EQ(parse->findings[2].kind, FindingKind::kIncompleteLink);
  EXPECT_EQ(parse->reached, std::vector<int>{1});
}

// The parts of a true colour as FAR 3 reads them: "T" a 24-bit colour (an
// alpha byte before it ignored), else a console colour, the default one
// when its value holds 0x800000 (no colour), else the index in its low byte.
TEST(ParseLineTest, TrueColourParts) {
  const LineRules rules = RulesWithMarker('\\');
  const std::vector<Case> cases = {
      {"\\(T00FF0000:Tff123456)x", "C(TFF0000/T123456)P(x)"},
      {"\\(T800000)x", "C(T800000/-)P(x)"},
      {"\\(1:F)x", "C(1/15)P(x)"},
      {"\\(10:E7)x", "C(16/231)P(x)"},
      {"\\(E8:0FF)x", "C(232/255)P(x)"},
      // Above 255 without the default bit: the low byte.
      {"\\(1F0:7FFFFF)x", "C(240/255)P(x)"},
      // One part the default: only the other is a colour.
      {"\\(800000:4)x", "C(-/4)P(x)"},
      {"\\(T0:8000FF)x", "C(T000000/-)P(x)"},
      {"\\(FF800007:12)x", "C(-/18)P(x)"},
      // The default colours alone end the colour in force, as "\\-" does.
      {"\\1Fa\\(800000:800000)b", "C(1F)P(a)/CP(b)"},
      {"\\1Fa\\(800000)b", "C(1F)P(a)/CP(b)"},
      {"\\1Fa\\(:800000:3:4)b", "C(1F)P(a)/CP(b)"},
      // Two empty parts are no code at all; "T" alone is no part: text.
      {"\\1Fa\\(:)b", "C(1F)P(a)P(b)"},
      {"\\(T:800000)x", "P(\\(T:800000)x)"},
  };
  auto parse = std::make_unique<LineParse>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    LineState state;
    EXPECT_EQ(Describe(ParseLine(rules, state, c.line, *parse)), c.runs);
  }
}

// The state a line leaves the next: the colour in force opens the next
// line, an empty line keeps it and the centred flag.
TEST(ParseLineTest, TheColourInForceGoesOn) {
  const LineRules rules = RulesWithMarker('\\');
  auto parse = std::make_unique<LineParse>();
  LineState state;
  EXPECT_EQ(Describe(ParseLine(rules, state, "^\\4Fred", *parse)),
            "^C(4F)P(red)");
  EXPECT_TRUE(state.colorInForce);
  EXPECT_EQ(Describe(ParseLine(rules, state, "", *parse)), "");
  EXPECT_TRUE(state.centered);
  EXPECT_EQ(Describe(ParseLine(rules, state, "more\\-", *parse)),
            "C(4F)P(more)/C");
  EXPECT_FALSE(state.colorInForce);
  EXPECT_FALSE(state.centered);
  // The default colours end a true colour in force for the next line too.
  EXPECT_EQ(
      Describe(ParseLine(rules, state, "\\(E8)a\\(800000:800000)", *parse)),
      "C(232/-)P(a)/C");
  EXPECT_FALSE(state.colorInForce);
  EXPECT_EQ(Describe(ParseLine(rules, state, "b", *parse)), "P(b)");
  // With the marker ";" the ";" of a reference is a marker too.
  const LineRules semicolon = RulesWithMarker(';');
  EXPECT_EQ(Describe(ParseLine(semicolon, state, "<1F", *parse)), "R(<)C(1F)");
}

}  // namespace
