#pragma once

#include <QPageSize>
#include <QString>
#include <optional>

#include "sheet_texts.h"

namespace kestrune {

// How the worksheets PDF looks: chosen by --title, --paper, --labels and
// --no-answer-sheets.
struct WorksheetSettings {
  std::optional<QString> title;  // the heading and the PDF's title; none: the labels' default title
  QPageSize::PageSizeId paper = QPageSize::A4;
  sheet_texts::Language labels = sheet_texts::Language::English;  // the printed words
  bool answers = true;                                            // answer sheets at the end

  QString Title() const { return title.value_or(QString::fromUtf8(sheet_texts::WordsOf(labels).defaultTitle)); }
};

}  // namespace kestrune
