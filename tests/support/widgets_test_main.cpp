/*
 * Runs the linked tests under a QApplication, built after the environment it reads.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "test_process_environment.h"

int main(int argc, char** argv) {
  const kestrune::test::TestProcessEnvironment environment;
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
