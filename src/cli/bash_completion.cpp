/*
 * Builds the text of a bash script from the option table. An option that takes a value gets a case
 * branch, so the script answers by the word before the cursor; where no branch returns, it offers
 * the option names. The helpers come first, then the function, then the line that registers it.
 */
#include "bash_completion.h"

#include "option_table.h"

namespace kestrune {

namespace {

// Every name and choice is a plain word; quoting keeps the script a script
// even so.
std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  // A single quote cannot stand inside single quotes, so the string is closed, an escaped quote
  // added and the string reopened: it's becomes 'it'\''s'.
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The list becomes one shell word, since compgen -W takes a single argument and splits it itself.
std::string Words(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) {
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  return Quoted(joined);
}

// What the completion offers for a value of `option`: a line of the case
// on the option before the word, or nothing for a switch.
std::string ValueCase(const BatchOption& option) {
  std::string offer;
  switch (option.value) {
    case OptionValue::None:
      return {};
    case OptionValue::Text:
      // The branch is still written, with only a return, so that free text is not met with option
      // names.
      break;
    case OptionValue::File:
      offer = "_kestrune_batch_offer -f";
      break;
    case OptionValue::Directory:
      offer = "_kestrune_batch_offer -d";
      break;
    case OptionValue::Choice:
      offer = "_kestrune_batch_offer -W " + Words(option.choices);
      break;
    case OptionValue::ChoiceOrFile:
      offer = "_kestrune_batch_offer_or_file " + Words(option.choices);
      break;
  }
  std::string names;
  for (const std::string& name : option.names) {
    if (!names.empty()) names += '|';
    names += Spelled(name);
  }
  if (!offer.empty()) offer += "; ";
  return "    " + names + ") " + offer + "return ;;\n";
}

constexpr char kHelpers[] = R"(# _kestrune_batch_offer COMPGEN-ARGUMENTS...: what compgen gives for $cur.
_kestrune_batch_offer() {
  [[ $1 != -W ]] && compopt -o filenames 2>/dev/null
  mapfile -t COMPREPLY < <(compgen "$@" -- "$cur")
}

# _kestrune_batch_offer_or_file CHOICES: a choice, or @ and a file.
_kestrune_batch_offer_or_file() {
  if [[ $cur == @* ]]; then
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -P @ -f -- "${cur#@}")
  else
    mapfile -t COMPREPLY < <(compgen -W "$1 @" -- "$cur")
  fi
}

)";

}  // namespace

std::string MakeBashCompletion() {
  std::string script = std::string("# bash completion for kestrune-batch\n\n") + kHelpers;
  // Where = is a word of its own, the value is still empty at the = itself, and after it the
  // option is two words back.
  script += R"(_kestrune_batch() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=
  (( COMP_CWORD > 0 )) && prev=${COMP_WORDS[COMP_CWORD-1]}
  # --option=value: bash splits the word at the =.
  if [[ $cur == = ]]; then
    cur=
  elif [[ $prev == = ]] && (( COMP_CWORD > 1 )); then
    prev=${COMP_WORDS[COMP_CWORD-2]}
  fi
  case $prev in
)";
  std::vector<std::string> names;
  for (const BatchOption& option : BatchOptionTable()) {
    script += ValueCase(option);
    // Only the current names are offered; formerNames are left out.
    for (const std::string& name : option.names) names.push_back(Spelled(name));
  }
  script += "  esac\n  mapfile -t COMPREPLY < <(compgen -W " + Words(names) + " -- \"$cur\")\n}\n\n";
  return script + "complete -F _kestrune_batch kestrune-batch\n";
}

}  // namespace kestrune
