/*
 * Builds the error text that carries the system's error number.
 */
#include "chooser_texts.h"

namespace kestrune::chooser_texts {

std::string IoError(int errorNumber) { return "I/O エラー (" + std::to_string(errorNumber) + ")"; }

}  // namespace kestrune::chooser_texts
