#include "man_page.h"

#include <QList>
#include <QString>
#include <cstdio>
#include <set>

#include "exit_status.h"
#include "option_table.h"
#include "usage_messages.h"

namespace kestrune {

namespace {

// A code point as groff names it: "\[u306C]".
std::string GroffCharacter(char32_t code) {
  char name[16];
  std::snprintf(name, sizeof name, "\\[u%04X]", static_cast<unsigned>(code));
  return name;
}

// Text for roff: its dashes are dashes, not hyphens, a backslash is shown,
// and no line starts a request. Adds every character beyond ASCII to `wide`.
std::string Roff(const std::string& text, std::set<char32_t>& wide) {
  std::string roff;
  bool lineStart = true;
  for (const char32_t code : QString::fromStdString(text).toUcs4()) {
    if (lineStart && (code == U'.' || code == U'\'')) roff += "\\&";
    lineStart = code == U'\n';
    if (code == U'-') {
      roff += "\\-";
    } else if (code == U'\\') {
      roff += "\\e";
    } else if (code > 0x7F) {
      // A line may break after it, as between Japanese characters.
      roff += GroffCharacter(code) + "\\:";
      wide.insert(code);
    } else {
      roff += static_cast<char>(code);
    }
  }
  return roff;
}

// Where the output device has no glyph for a character (ASCII, in the POSIX
// locale), its code point in its place, "<U+306C>", rather than a warning and
// nothing.
std::string Fallbacks(const std::set<char32_t>& wide) {
  std::string fallbacks;
  for (const char32_t code : wide) {
    const std::string name = GroffCharacter(code);
    char shown[16];
    std::snprintf(shown, sizeof shown, "<U+%04X>", static_cast<unsigned>(code));
    fallbacks.append(".if !c").append(name).append(" .char ").append(name).append(" ").append(shown).append("\n");
  }
  return fallbacks;
}

std::string Examples(std::set<char32_t>& wide) {
  std::string examples;
  for (const batch_help::Example& example : batch_help::kExamples) {
    examples +=
        ".PP\n" + Roff(example.what, wide) + "\n.PP\n.RS\n.nf\n\\fB" + Roff(example.command, wide) + "\\fR\n.fi\n.RE\n";
  }
  return examples;
}

std::string Options(std::set<char32_t>& wide) {
  std::string options;
  for (const BatchOption& option : BatchOptionTable()) {
    std::string usage;
    for (const std::string& name : option.names) {
      if (!usage.empty()) usage += ", ";
      usage += "\\fB" + Roff(Spelled(name), wide) + "\\fR";
    }
    if (!option.valueName.empty()) usage += " \\fI" + Roff(option.valueName, wide) + "\\fR";
    options += ".TP\n" + usage + "\n" + Roff(option.Help(), wide) + "\n";
  }
  return options;
}

}  // namespace

std::string MakeManPage() {
  std::set<char32_t> wide;
  const std::string program = Roff(kProgramName, wide);
  const std::string body =
      ".SH NAME\n" + program + " \\- make find\\-the\\-odd\\-one puzzle pages without the window\n" +
      ".SH SYNOPSIS\n.B " + program + "\n[\\fIoptions\\fR]\n" + ".SH DESCRIPTION\n" + Roff(batch_help::kSummary, wide) +
      "\n" + ".SH OPTIONS\n" + Options(wide) + ".SH FILES\n" + Roff(batch_help::kFileNames, wide) + "\n" +
      ".SH EXIT STATUS\n" + Roff(ExitStatusSentence(), wide) + "\n" + ".SH EXAMPLES\n" + Examples(wide);
  return ".TH KESTRUNE\\-BATCH 1 \"\" \"" + Roff(usage_messages::Version(), wide) + "\" \"User Commands\"\n" +
         Fallbacks(wide) + body;
}

}  // namespace kestrune
