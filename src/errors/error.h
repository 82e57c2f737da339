#pragma once

#include <QString>
#include <stdexcept>

#include "messages.h"

namespace kestrune {

// Every failure the user is told about travels as this error; what() is the
// exact UTF-8 text shown in the error box.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The step of saving a file that the system refused.
enum class FileStep {
  Create,  // the file, or its name, could not be made
  Write,   // its bytes could not all be written
};

// A file the system would not let the program save. The window shows what();
// the batch tool reports the same facts in its own words with the reason.
class FileError : public Error {
 public:
  FileError(FileStep step, const QString& path, int systemError)
      : Error(step == FileStep::Create ? messages::CannotCreateFile(path) : messages::CannotWriteFile(path)),
        step_(step),
        path_(path),
        systemError_(systemError) {}

  FileStep Step() const { return step_; }
  const QString& Path() const { return path_; }
  int SystemError() const { return systemError_; }  // the errno value

 private:
  FileStep step_;
  QString path_;
  int systemError_;
};

// Memory for a page, or for encoding it, could not be had.
class OutOfMemoryError : public Error {
 public:
  OutOfMemoryError() : Error(messages::kOutOfMemory) {}
};

// libjpeg gave up on a page. The window shows libjpeg's code, also when
// libjpeg ran out of memory; the batch tool says so in words.
class JpegError : public Error {
 public:
  explicit JpegError(int messageCode, bool outOfMemory = false)
      : Error(messages::JpegError(messageCode)), messageCode_(messageCode), outOfMemory_(outOfMemory) {}
  int MessageCode() const { return messageCode_; }
  bool OutOfMemory() const { return outOfMemory_; }

 private:
  int messageCode_;
  bool outOfMemory_;
};

}  // namespace kestrune
