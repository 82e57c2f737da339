
/*
 * Checks that batch_messages::Failure turns a captured exception into one line of English, with
 * file errors naming the path and the system's reason.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <stdexcept>

#include "batch/batch_messages.h"
#include "batch/batch_runner.h"
#include "errors/error.h"

namespace kestrune {
namespace {

// The core's errors carry the window's Japanese texts; the batch says the
// same facts in English, with the system's reason.
TEST(BatchMessages, EveryFailureIsOneEnglishLineWithTheReason) {
  // Holding each failure as an exception_ptr lets one table mix unrelated types, even a thrown
  // int, which has no what() to read and so gets a fixed text.
  const struct {
    const char* what;
    std::exception_ptr failure;
    std::string line;
  } cases[] = {
      {"a file not created", std::make_exception_ptr(FileError(FileStep::Create, "out/k.jpg", EEXIST)),
       "cannot create 'out/k.jpg': File exists"},
      {"a file not written", std::make_exception_ptr(FileError(FileStep::Write, "out/k.jpg", ENOSPC)),
       "cannot write 'out/k.jpg': No space left on device"},
      {"a raster not had", std::make_exception_ptr(OutOfMemoryError()), "out of memory"},
      {"memory not had elsewhere", std::make_exception_ptr(std::bad_alloc()), "out of memory"},
      {"libjpeg", std::make_exception_ptr(JpegError(42)), "cannot encode a page: libjpeg error #42"},
      {"no thread",
       std::make_exception_ptr(NoWorkerThread(std::make_error_code(std::errc::resource_unavailable_try_again))),
       "cannot start a worker thread: Resource temporarily unavailable"},
      {"a font missing", std::make_exception_ptr(Error("Font \"Unifont\" is not installed")),
       "Font \"Unifont\" is not installed"},
      {"anything else", std::make_exception_ptr(42), "unexpected failure"},
  };
  // OutOfMemoryError and std::bad_alloc must give the same line, while a plain Error passes its
  // own message through unchanged.
  for (const auto& row : cases) EXPECT_EQ(batch_messages::Failure(row.failure), row.line) << row.what;
}

}  // namespace
}  // namespace kestrune
