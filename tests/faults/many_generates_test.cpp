#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "mainform1/form_fixture.h"

namespace kestrune {
namespace {

// Resident memory of this process, in KiB.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  }
  return -1;
}

long OpenFileDescriptors() {
  const std::filesystem::directory_iterator entries("/proc/self/fd");
  return std::distance(begin(entries), end(entries));
}

using ManyGeneratesTest = FormTest;

// A leak check, not a measurement: a page kept per Generate would grow the
// process by 2,000 × 1 MiB; the allowance covers allocator and sanitizer
// caches (the address sanitizer keeps up to 256 MiB of freed memory aside).
TEST_F(ManyGeneratesTest, TwoThousandGeneratesKeepMemoryAndFileDescriptorsFlat) {
  constexpr int kGenerates = 2000;
  constexpr long kAllowedGrowthKiB = 512 * 1024;
  TypeOutputDirectory();
  // The first pages load fonts and caches that stay for the process's life.
  for (int warmUp = 0; warmUp < 20; ++warmUp) Generate();
  const long descriptorsBefore = OpenFileDescriptors();
  const qsizetype objectsBefore = form.findChildren<QObject*>().size();
  const long residentBefore = ResidentKiB();
  ASSERT_GT(residentBefore, 0);

  for (int generate = 0; generate < kGenerates; ++generate) Generate();

  const long residentAfter = ResidentKiB();
  std::cout << "resident memory before " << kGenerates << " Generates: " << residentBefore
            << " KiB, after: " << residentAfter << " KiB\n";
  RecordProperty("resident_kib_before", std::to_string(residentBefore));
  RecordProperty("resident_kib_after", std::to_string(residentAfter));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Page().size(), QSize(512, 512));
  EXPECT_FALSE(SavedPages(outputDir.path()).isEmpty());
  EXPECT_EQ(OpenFileDescriptors(), descriptorsBefore);
  EXPECT_EQ(form.findChildren<QObject*>().size(), objectsBefore);
  EXPECT_LT(residentAfter - residentBefore, kAllowedGrowthKiB);
}

}  // namespace
}  // namespace kestrune
