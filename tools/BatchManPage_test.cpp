// The manual page dalk-batch.1 agrees with the --help text: the same option
// items, written the same way, and the same options in the synopsis.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/BatchOptions.h"

namespace {

using Entries = std::set<std::string>;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The option names ("--x") that occur in `text`.
Entries OptionNames(const std::string& text) {
  Entries names;
  static const std::regex kName("--[a-z][a-z-]*");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kName);
       it != std::sregex_iterator(); ++it) {
    names.insert(it->str());
  }
  return names;
}

// "--x COL, --y COL" -> {"--x COL", "--y COL"}.
void AddEntries(const std::string& optionPart, Entries& entries) {
  size_t start = 0;
  while (start <= optionPart.size()) {
    size_t comma = optionPart.find(", ", start);
    if (comma == std::string::npos) comma = optionPart.size();
    entries.insert(Trim(optionPart.substr(start, comma - start)));
    start = comma + 2;
  }
}

// The text a roff line shows: font and alternating-font macros with their
// arguments joined as troff joins them, escapes resolved; other requests
// show nothing.
std::string RoffText(const std::string& line) {
  std::string text = line;
  if (!line.empty() && line[0] == '.') {
    const size_t space = line.find(' ');
    const std::string macro = line.substr(1, space == std::string::npos ? space : space - 1);
    std::vector<std::string> args;
    bool quoted = false;
    std::string arg;
    bool inArg = false;
    for (size_t i = space == std::string::npos ? line.size() : space; i < line.size(); ++i) {
      const char ch = line[i];
      if (ch == '"') {
        quoted = !quoted;
        inArg = true;
      } else if (ch == ' ' && !quoted) {
        if (inArg) args.push_back(arg);
        arg.clear();
        inArg = false;
      } else {
        arg += ch;
        inArg = true;
      }
    }
    if (inArg) args.push_back(arg);
    static const std::set<std::string> kAlternating = {"BI", "IB", "BR", "RB", "IR", "RI"};
    std::string separator;
    if (macro == "B" || macro == "I") {
      separator = " ";
    } else if (kAlternating.count(macro) == 0) {
      return "";
    }
    text.clear();
    for (size_t i = 0; i < args.size(); ++i) text += (i > 0 ? separator : "") + args[i];
  }
  text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
  text = std::regex_replace(text, std::regex(R"(\\&)"), "");
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  return text;
}

struct HelpText {
  Entries synopsis;  // option names in the "Usage:" lines
  Entries items;     // "--interval M", one per option of the option list
};

// Usage lines come first, up to the first empty line; an option line starts
// with two blanks and a dash, and its option part ends at the first run of
// two blanks.
HelpText ReadHelp(const std::string& usage) {
  HelpText help;
  bool inUsage = true;
  for (const std::string& line : Lines(usage)) {
    if (line.empty()) inUsage = false;
    if (inUsage) {
      for (const std::string& name : OptionNames(line)) help.synopsis.insert(name);
    } else if (line.rfind("  -", 0) == 0) {
      AddEntries(line.substr(2, line.find("  ", 2) - 2), help.items);
    }
  }
  return help;
}

struct ManPage {
  Entries synopsis;  // option names in the SYNOPSIS section
  Entries items;     // the tags of the OPTIONS section's .TP items
};

ManPage ReadManPage(const std::string& roff) {
  ManPage page;
  std::string section;
  bool tagNext = false;
  for (const std::string& line : Lines(roff)) {
    if (line.rfind(".SH ", 0) == 0) {
      section = Trim(line.substr(4));
      continue;
    }
    if (section == "SYNOPSIS") {
      for (const std::string& name : OptionNames(RoffText(line))) page.synopsis.insert(name);
    } else if (section == "OPTIONS") {
      if (tagNext) AddEntries(RoffText(line), page.items);
      tagNext = line == ".TP";
    }
  }
  return page;
}

std::string ReadManPageSource() {
  std::ifstream in(DALK_MANPAGE_SOURCE);
  EXPECT_TRUE(in) << "cannot read " << DALK_MANPAGE_SOURCE;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(BatchManPageTest, ReadersFindTheOptionsOfSmallSamples) {
  const HelpText help = ReadHelp(
      "Usage: tool [--a | --b] [--c-d N] FILE\n"
      "\n"
      "Text mentioning --nothing.\n"
      "  --a, --b           choice\n"
      "  --c-d N            value\n");
  EXPECT_EQ(help.synopsis, (Entries{"--a", "--b", "--c-d"}));
  EXPECT_EQ(help.items, (Entries{"--a", "--b", "--c-d N"}));

  const ManPage page = ReadManPage(
      ".SH SYNOPSIS\n"
      ".B tool\n"
      ".RB [ \\-\\-a \" | \" \\-\\-b ]\n"
      ".SH OPTIONS\n"
      "Text mentioning \\-\\-nothing.\n"
      ".TP\n"
      ".BI \\-\\-c\\-d \" N\" \", \\-\\-e \" N\n"
      "Value.\n"
      ".TP\n"
      "\\fB\\-\\-f\\fR\n"
      ".SH SEE ALSO\n"
      ".TP\n"
      ".B \\-\\-g\n");
  EXPECT_EQ(page.synopsis, (Entries{"--a", "--b"}));
  EXPECT_EQ(page.items, (Entries{"--c-d N", "--e N", "--f"}));
}

TEST(BatchManPageTest, EveryOptionOfTheHelpHasAnItemWrittenAlike) {
  const HelpText help = ReadHelp(kBatchUsage);
  const ManPage page = ReadManPage(ReadManPageSource());
  ASSERT_FALSE(help.items.empty());
  EXPECT_EQ(help.items, page.items);
}

// The synopsis shows the help's usage lines, and may name --help and
// --version besides; every option it names exists.
TEST(BatchManPageTest, SynopsisNamesTheOptionsOfTheUsageLines) {
  const HelpText help = ReadHelp(kBatchUsage);
  const ManPage page = ReadManPage(ReadManPageSource());
  ASSERT_FALSE(help.synopsis.empty());
  for (const std::string& name : help.synopsis) {
    EXPECT_EQ(1u, page.synopsis.count(name)) << name << " is missing from the synopsis";
  }
  const Entries known = OptionNames(kBatchUsage);
  for (const std::string& name : page.synopsis) {
    EXPECT_EQ(1u, known.count(name)) << "the synopsis names " << name << ", which --help does not";
  }
}

}  // namespace
