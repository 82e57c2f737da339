/*
 * Presses Generate on a fresh window and follows the result to the form's fields, the page in the
 * preview and the JPEG on disk. The fixture collects error texts in a list, so a failed save shows
 * up as an entry there. Each test settles what Edit1 holds before generating, because that text
 * decides where the page is written.
 */
#include <QRegularExpression>
#include <array>

#include "form_fixture.h"

namespace kestrune {
namespace {

using GenerateTest = FormTest;

// Only exact black counts, so a page holding nothing but white or grey gives false.
bool HasBlackPixels(const QImage& page) {
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if (page.pixel(x, y) == qRgb(0, 0, 0)) return true;
    }
  }
  return false;
}

TEST_F(GenerateTest, FirstGenerateDrawsTheSelectedSizeAndSavesItInTheTypedDirectory) {
  TypeOutputDirectory();
  Generate();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(form.pageWidth, 512);
  EXPECT_EQ(form.pageHeight, 512);
  EXPECT_EQ(form.baseText, QString("ぬ"));
  EXPECT_EQ(form.oddText, QString("め"));
  ASSERT_EQ(Page().size(), QSize(512, 512));
  EXPECT_EQ(form.mainscreen->size(), QSize(512, 512));
  EXPECT_TRUE(HasBlackPixels(Page()));

  const QStringList saved = SavedPages(outputDir.path());
  ASSERT_EQ(saved.size(), 1);
  // Reading the file back shows that it is a whole image. Only its size is compared, as JPEG does
  // not keep pixels exactly.
  const QImage decoded(outputDir.filePath(saved[0]));
  EXPECT_EQ(decoded.size(), QSize(512, 512));
}

TEST_F(GenerateTest, EachSizeItemGivesItsPageAndASmallerPageLeavesNoTrace) {
  TypeOutputDirectory();
  // Goes from the largest page to the smallest, so any size left over from the page before would
  // show.
  for (const int item : {2, 1, 0}) {
    form.RadioGroup2->Items()[static_cast<std::size_t>(item)]->click();
    Generate();
    const int size = std::array{512, 768, 1024}[static_cast<std::size_t>(item)];
    EXPECT_EQ(Page().size(), QSize(size, size));
    EXPECT_EQ(form.mainscreen->size(), QSize(size, size));
    EXPECT_EQ(form.pageWidth, size);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(GenerateTest, AMissingDirectoryIsReportedKeepsThePageAndLeavesNoFile) {
  const QString missing = outputDir.filePath("missing");
  form.Edit1->setText(missing);
  Generate();
  ASSERT_EQ(errors.size(), 1u);
  // The directory is escaped because a path may hold characters that mean something in a pattern.
  // The ten digits match the ten wildcards in SavedPages.
  const QRegularExpression expected("^ファイル " + QRegularExpression::escape(missing) +
                                    "/kestrune\\d{10}\\.jpg を作成できません\\.$");
  EXPECT_TRUE(expected.match(errors[0]).hasMatch()) << errors[0].toStdString();
  EXPECT_EQ(Page().size(), QSize(512, 512));
  EXPECT_TRUE(HasBlackPixels(Page()));
  // Hidden entries are listed too, so a leftover temporary file would also be found.
  EXPECT_TRUE(QDir(outputDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());

  TypeOutputDirectory();
  Generate();
  // The list is not cleared between the two runs, so a count still at 1 means the second run added
  // no error.
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(SavedPages(outputDir.path()).size(), 1);
}

TEST_F(GenerateTest, AnEmptyOutputDirectoryWritesIntoTheCurrentDirectory) {
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(outputDir.path()));
  form.Edit1->clear();
  Generate();
  // The current directory belongs to the whole process, so it is put back before the checks and
  // later tests do not run inside a directory that is about to be removed.
  QDir::setCurrent(previous);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(SavedPages(outputDir.path()).size(), 1);
}

}  // namespace
}  // namespace kestrune
