#include "man_page.h"

#include <QList>
#include <QString>
#include <cstdio>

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
// and no line starts a request.
std::string Roff(const std::string& text) {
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
      roff += GroffCharacter(code);
    } else {
      roff += static_cast<char>(code);
    }
  }
  return roff;
}

std::string Options() {
  std::string options;
  for (const BatchOption& option : BatchOptionTable()) {
    std::string usage;
    for (const std::string& name : option.names) {
      if (!usage.empty()) usage += ", ";
      usage += "\\fB" + Roff(Spelled(name)) + "\\fR";
    }
    if (!option.valueName.empty()) usage += " \\fI" + Roff(option.valueName) + "\\fR";
    options += ".TP\n" + usage + "\n" + Roff(option.Help()) + "\n";
  }
  return options;
}

}  // namespace

std::string MakeManPage() {
  const std::string program = Roff(kProgramName);
  return ".TH KESTRUNE\\-BATCH 1 \"\" \"" + Roff(usage_messages::Version()) + "\" \"User Commands\"\n" + ".SH NAME\n" +
         program + " \\- make find\\-the\\-odd\\-one puzzle pages without the window\n" + ".SH SYNOPSIS\n.B " +
         program + "\n[\\fIoptions\\fR]\n" + ".SH DESCRIPTION\n" + Roff(batch_help::kSummary) + "\n" + ".SH OPTIONS\n" +
         Options() + ".SH FILES\n" + Roff(batch_help::kFileNames) + "\n" + ".SH EXIT STATUS\n" +
         Roff(ExitStatusSentence()) + "\n";
}

}  // namespace kestrune
