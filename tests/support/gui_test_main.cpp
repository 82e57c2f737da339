#include <gtest/gtest.h>

#include <QGuiApplication>

#include "test_process_environment.h"

int main(int argc, char** argv) {
  // Fonts and rasters need an application object; no display is needed.
  const kestrune::test::TestProcessEnvironment environment;
  QGuiApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
