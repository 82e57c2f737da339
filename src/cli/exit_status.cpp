/*
 * Joins the status table into one sentence, in table order, with commas between and a period.
 */
#include "exit_status.h"

namespace kestrune {

std::string ExitStatusSentence() {
  std::string sentence;
  for (const ExitStatusMeaning& status : kExitStatusMeanings) {
    if (!sentence.empty()) sentence += ", ";
    sentence += std::string(status.statuses) + " " + status.meaning;
  }
  return sentence + ".";
}

}  // namespace kestrune
