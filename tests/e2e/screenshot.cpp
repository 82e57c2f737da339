// Makes the README's picture of the window: the kestrune installed under
// PREFIX on a private X server with a window manager, "Generate" pressed at
// the default size, and the window's picture, frame and all, written as PNG.
// Usage: e2e_screenshot PREFIX OUTPUT.png
#include <QGuiApplication>
#include <QThread>
#include <cstdio>

#include "harness_error.h"
#include "live_window.h"
#include "support/test_process_environment.h"

int main(int argc, char** argv) {
  const kestrune::test::TestProcessEnvironment environment;
  const QGuiApplication application(argc, argv);
  const QStringList arguments = QGuiApplication::arguments();
  if (arguments.size() != 3) {
    std::fprintf(stderr, "Usage: e2e_screenshot PREFIX OUTPUT.png\n");
    return 2;
  }
  try {
    const kestrune::e2e::LiveWindow window(arguments[1], {.screen = {kestrune::e2e::WindowManager::Jwm, 96}});
    window.FocusWindow();
    window.Click(kestrune::e2e::spot::kGenerateButton);
    kestrune::e2e::WaitForNewPage(window.WorkingDirectory(), {});
    QThread::msleep(500);  // the preview repaints after the save
    window.SavePicture(arguments[2]);
  } catch (const kestrune::e2e::HarnessError& error) {
    std::fprintf(stderr, "e2e_screenshot: %s\n", error.what());
    return 1;
  }
  return 0;
}
