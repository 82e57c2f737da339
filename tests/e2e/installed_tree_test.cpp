/*
 * Checks the staged install as files on disk: the programs in bin, the desktop entry and the icons
 * of the hicolor theme. The tests share no state; the fixture only turns a path relative to the
 * stage prefix into a full one. The desktop entry is read into a map, so that its Exec and Icon
 * values lead on to the files they name, and the icons are judged by folder name, size and pixels.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "live_window.h"
#include "stage.h"

namespace kestrune::e2e {

namespace {

// The keys of the [Desktop Entry] group; other groups are left out.
QMap<QString, QString> DesktopEntry(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QMap<QString, QString> keys;
  bool inEntry = false;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
    // Every line that opens with a bracket decides anew whether keys are taken, so the Exec or
    // Icon of a later group cannot replace the entry's own.
    if (line.startsWith(u'[')) inEntry = line == QStringLiteral("[Desktop Entry]");
    const qsizetype equals = line.indexOf(u'=');
    // Splits at the first equals sign, so the value may hold more of them: a=b=c gives key a and
    // value b=c. Lines without one (-1) or with nothing before it (0) are passed over.
    if (inEntry && equals > 0) keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
  }
  return keys;
}

// Black marks on a white page, both still there after scaling.
bool ShowsDarkOnLight(const QImage& icon) {
  bool dark = false;
  bool light = false;
  for (int y = 0; y < icon.height(); ++y) {
    for (int x = 0; x < icon.width(); ++x) {
      // Greys from 64 to 192 set neither flag, so an icon blurred to 100 on 180 fails. An image
      // that could not be loaded has no pixels and fails too.
      const int grey = qGray(icon.pixel(x, y));
      dark = dark || grey < 64;
      light = light || grey > 192;
    }
  }
  return dark && light;
}

class InstalledTreeTest : public testing::Test {
 protected:
  static QString Path(const QString& relative) { return QDir(StagePrefix()).filePath(relative); }
};

}  // namespace

TEST_F(InstalledTreeTest, EveryProgramIsInstalledAsAnExecutable) {
  const QStringList programs = InstalledPrograms();
  ASSERT_THAT(programs, testing::Contains(QStringLiteral("kestrune")));
  for (const QString& program : programs) {
    EXPECT_TRUE(QFileInfo(Path("bin/" + program)).isExecutable()) << program.toStdString();
  }
}

TEST_F(InstalledTreeTest, DesktopEntryStartsTheInstalledProgramWithTheInstalledIcon) {
  const QMap<QString, QString> entry = DesktopEntry(Path("share/applications/kestrune.desktop"));
  ASSERT_FALSE(entry.isEmpty()) << "no share/applications/kestrune.desktop";
  EXPECT_EQ(entry.value("Type"), "Application");
  // The program reads no command line: no field codes, no arguments.
  EXPECT_EQ(entry.value("Exec"), "kestrune");
  EXPECT_TRUE(QFileInfo(Path("bin/" + entry.value("Exec"))).isExecutable());
  // Qt names the window's class after the program file.
  EXPECT_EQ(entry.value("StartupWMClass"), "kestrune");
  EXPECT_TRUE(QFileInfo(Path("share/icons/hicolor/48x48/apps/" + entry.value("Icon") + ".png")).isFile())
      << "the icon theme's base size is 48x48";
}

TEST_F(InstalledTreeTest, EveryThemeIconIsAPictureOfItsFoldersSize) {
  const QDir theme(Path("share/icons/hicolor"));
  const QStringList sizes = theme.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_FALSE(sizes.isEmpty());
  // The back reference wants the same number twice: 48x48 matches with side 48, 48x32 does not.
  static const QRegularExpression sizeName(QStringLiteral(R"(^(\d+)x\1$)"));
  for (const QString& size : sizes) {
    SCOPED_TRACE(size.toStdString());
    const QRegularExpressionMatch match = sizeName.match(size);
    ASSERT_TRUE(match.hasMatch());
    const int side = match.captured(1).toInt();
    EXPECT_THAT(QDir(theme.filePath(size + "/apps")).entryList(QDir::Files),
                testing::ElementsAre(QStringLiteral("kestrune.png")));
    const QImage icon(theme.filePath(size + "/apps/kestrune.png"));
    EXPECT_EQ(icon.size(), QSize(side, side));
    EXPECT_TRUE(ShowsDarkOnLight(icon)) << "the marks are lost at this size";
  }
}

}  // namespace kestrune::e2e
