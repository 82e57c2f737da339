#pragma once

namespace kestrune {

// The files of a batch besides its pages, named on the command line.
enum class OutputFileRole { Key, Pdf, Player };

}  // namespace kestrune
