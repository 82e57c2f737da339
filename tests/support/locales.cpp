#include "locales.h"

#include <QFileInfo>
#include <QProcess>

namespace kestrune::test {

namespace {

constexpr int kLocaledefTimeoutMs = 120'000;

}  // namespace

bool PrivateLocales::Add(const QString& locale) {
  const QString source = locale.section(u'.', 0, 0);
  const QString charmap = locale.section(u'.', 1);
  QProcess localedef;
  // -c: warnings about the sources (there are a few) do not stop it.
  localedef.start("localedef", {"-c", "-i", source, "-f", charmap, directory_.filePath(locale)});
  if (!localedef.waitForFinished(kLocaledefTimeoutMs) || localedef.exitStatus() != QProcess::NormalExit) return false;
  return QFileInfo(directory_.filePath(locale + "/LC_PAPER")).isFile();
}

}  // namespace kestrune::test
