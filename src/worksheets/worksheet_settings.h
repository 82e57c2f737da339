#pragma once

#include <QPageSize>
#include <QString>

#include "sheet_texts.h"

namespace kestrune {

// How the worksheets PDF looks: chosen by --title, --paper and --no-answers.
struct WorksheetSettings {
  QString title = sheet_texts::kDefaultTitle;  // the heading and the PDF's title
  QPageSize::PageSizeId paper = QPageSize::A4;
  bool answers = true;  // answer sheets at the end
};

}  // namespace kestrune
