// Documents drawn in parts, joined, read back through poppler against the
// same document drawn whole.
#include "worksheets/joined_pdf.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <stdexcept>
#include <string>

#include "puzzle/page_font.h"
#include "support/files.h"
#include "support/page_fixture.h"
#include "support/poppler.h"
#include "support/qstring_printer.h"
#include "worksheet_fixture.h"
#include "worksheets/sheet_layout.h"

namespace kestrune {
namespace {

using test::Compressed;
using test::MakePuzzle;
using test::Puzzle;

// Puzzle `i`'s picture goes in compressed beforehand unless it has grey edges.
bool Grey(std::size_t i) { return i % 5 == 3; }

// The sheets of puzzles `first` .. `end` - 1 and their answers, as one document.
std::string Sheets(const std::vector<Puzzle>& puzzles, std::size_t first, std::size_t end,
                   const WorksheetSettings& settings) {
  // Worksheets hands its output to the callback in pieces, which are gathered here; the string is
  // complete only after Finish. `first` is passed on as well, 16 for a part that starts at puzzle
  // 16, so that the part can match the same sheets of the whole document.
  std::string bytes;
  Worksheets sheets(
      settings, [&bytes](const char* data, qint64 size) { bytes.append(data, static_cast<std::size_t>(size)); },
      static_cast<int>(first));
  for (std::size_t i = first; i < end; ++i) {
    if (Grey(i)) {
      sheets.AddPuzzle(puzzles[i].page);
    } else {
      sheets.AddPuzzle(Compressed(puzzles[i].page));
    }
  }
  // Answers follow once all puzzles are in, in the same order. A grey puzzle hands its page over a
  // second time, while the others give only plan and texts and rely on the picture added above.
  for (std::size_t i = first; i < end; ++i) {
    if (Grey(i)) {
      sheets.AddAnswer(puzzles[i].page, puzzles[i].plan, puzzles[i].texts);
    } else {
      sheets.AddAnswer(puzzles[i].plan, puzzles[i].texts);
    }
  }
  sheets.Finish();
  return bytes;
}

class JoinedPdfTest : public testing::Test {
 protected:
  QTemporaryDir directory;

  // A failed write is reported but does not stop the test; the path is returned all the same.
  QString Saved(const std::string& bytes, const QString& name) const {
    const QString path = directory.filePath(name);
    EXPECT_TRUE(test::WriteAll(path, QByteArray::fromStdString(bytes)));
    return path;
  }
};

TEST_F(JoinedPdfTest, PartsJoinedAreTheDocumentDrawnWholeWithEachPuzzlesImageOnceForItsAnswer) {
  const PageDrawing sharp({"ぬ", "め"}, PageFont(96));
  const PageDrawing smooth({"ろ", "る"}, SmoothPageFont());
  std::vector<Puzzle> puzzles;
  // Counted from 0, puzzles 3, 8, 13 and 18 are the grey ones, so each of the three parts below
  // mixes both kinds.
  for (std::uint32_t i = 0; i < 21; ++i) puzzles.push_back(MakePuzzle(Grey(i) ? smooth : sharp, 160, i + 1));
  WorksheetSettings settings;
  // The title holds a non-ASCII letter, brackets and what reads like a PDF object reference, all
  // of which must come back unchanged.
  settings.title = QStringLiteral("Joined ぬ (3 0 R)");
  // Parts of whole answer sheets, the last one short.
  const std::size_t starts[] = {0, 8, 16, 21};

  const QString whole = Saved(Sheets(puzzles, 0, puzzles.size(), settings), "whole.pdf");
  std::string bytes;
  JoinedPdf joined([&bytes](const char* data, qint64 size) { bytes.append(data, static_cast<std::size_t>(size)); });
  // Neighbouring starts bound a part, so the parts hold 8, 8 and 5 puzzles, and that count goes to
  // Add with the bytes.
  for (std::size_t part = 0; part + 1 < std::size(starts); ++part) {
    joined.Add(Sheets(puzzles, starts[part], starts[part + 1], settings), starts[part + 1] - starts[part]);
  }
  joined.Finish();
  // Checked on the bytes themselves, since poppler can rebuild a broken cross-reference table and
  // would hide the error.
  test::ExpectCrossReferencesHold(QByteArray::fromStdString(bytes));
  const QString pdf = Saved(bytes, "joined.pdf");

  const int sheets = sheet_layout::SheetCount(static_cast<int>(puzzles.size()), true);
  ASSERT_EQ(test::PdfInfoField(pdf, "Pages"), QString::number(sheets));
  EXPECT_EQ(test::PdfInfoField(pdf, "Title"), settings.Title());
  for (int sheet = 1; sheet <= sheets; ++sheet) {
    SCOPED_TRACE("sheet " + std::to_string(sheet));
    EXPECT_EQ(test::PdfSheetText(pdf, sheet), test::PdfSheetText(whole, sheet));
    const QImage drawn = test::RenderPdfSheet(pdf, sheet, 20);
    // Two failed renderings would both be null and compare equal, so a null image has to fail
    // first.
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn, test::RenderPdfSheet(whole, sheet, 20));
  }

  const std::vector<test::PdfImageUse> uses = test::ExpectEachPageTwice(pdf, sheets, puzzles);
  // Guards the indexing below.
  ASSERT_FALSE(uses.empty());
  for (std::size_t i = 0; i < puzzles.size(); ++i) {
    SCOPED_TRACE("puzzle " + std::to_string(i + 1));
    if (!Grey(i)) {
      // The uses list the 21 puzzle pictures first and then the answers' in the same order, so
      // puzzle 0 pairs with use 21. The same object number means one embedded image drawn twice.
      EXPECT_EQ(uses[i].object, uses[i + puzzles.size()].object) << "embedded twice";
    }
    EXPECT_EQ(uses[i].bitsPerComponent, Grey(i) ? 8 : 1);
  }
}

TEST_F(JoinedPdfTest, WhatIsNotADocumentAsQtWritesItIsRefused) {
  const PageDrawing sharp({"ぬ", "め"}, PageFont(96));
  const std::string part = Sheets({MakePuzzle(sharp, 64, 1)}, 0, 1, {});
  const std::size_t table = part.rfind("xref\n");
  ASSERT_NE(table, std::string::npos);
  std::string moved = part;
  // The keyword and its newline take 10 characters, so this overwrites the offset's first digit:
  // 5321 would become 9321.
  moved.replace(part.rfind("startxref\n") + 10, 1, "9");  // the table's place, wrong
  std::string unnamed = part;
  // The replacement is as long as what it replaces, so the offsets in the table still hold and
  // only the object's own header is wrong.
  unnamed.replace(unnamed.find(" 0 obj\n"), 7, " 0 xxx\n");  // an object not begun as said
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"nothing", ""},
      {"no table", part.substr(0, table)},
      {"a cut table", part.substr(0, table + 40) + "startxref\n" + std::to_string(table) + "\n%%EOF\n"},
      {"the table elsewhere", moved},
      {"an object misnamed", unnamed},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    // A new joiner for each case keeps one refusal from affecting the next; the output is dropped.
    JoinedPdf joined([](const char*, qint64) {});
    EXPECT_THROW(joined.Add(bytes, 1), std::logic_error);
  }
  // Finishing without a single part is refused as well.
  JoinedPdf empty([](const char*, qint64) {});
  EXPECT_THROW(empty.Finish(), std::logic_error);
}

}  // namespace
}  // namespace kestrune
