#pragma once

#include <QIODevice>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pdf_chunks.h"

namespace kestrune {

// Where Qt's PDF engine writes a document as it makes it: the bytes gathered
// into chunks and handed to `write`, which may throw. Qt cannot be unwound
// through, so a failure is kept, every later write refused, and the failure
// given back when Qt has returned.
class PdfOutput : public QIODevice {
 public:
  using Write = PdfChunks::Write;

  // Opened for writing. Throws std::bad_alloc when its chunk cannot be had.
  explicit PdfOutput(Write write);

  bool isSequential() const override { return true; }

  bool Failed() const { return failure_ != nullptr; }
  // From now on every write is taken and dropped: for a document abandoned.
  void Discard() noexcept {
    discarding_ = true;
    chunks_.Clear();
  }
  // Qt cannot take an image compressed already: it is drawn as a stand-in
  // of 1 × 1 pixels of 1-bit grey, whose image object Qt writes while it is
  // drawn, between these two calls; EndImage puts `object` (an image's
  // dictionary and stream, from "<<" to "endstream\n") in place of the
  // stand-in's. The answer sheet draws the same stand-in again, and Qt
  // refers to the object it wrote.
  void BeginImage(std::string object);
  void EndImage();
  // What Qt writes from now on is its last objects and the cross-reference
  // table, whose places Flush moves by what the images changed.
  void BeginEnd();

  // Hands on the bytes still gathered; then rethrows the first failure, if any.
  void Flush();

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char* data, qint64 size) override;

 private:
  void Gather(const char* data, std::size_t size) noexcept;
  void Pass(const char* data, qint64 size) noexcept;
  // Where a place Qt counted lies in what was written.
  std::int64_t Moved(std::int64_t place) const;
  void MoveCrossReferences();

  Write write_;
  std::int64_t counted_ = 0;  // bytes Qt wrote, as Qt counts places
  bool capturing_ = false;    // Qt's bytes kept in captured_ instead of passed on
  std::string captured_;
  std::string object_;
  // After each image put in: the place Qt counted where its stand-in ended,
  // and how much longer everything from there is.
  std::vector<std::pair<std::int64_t, std::int64_t>> moves_;
  PdfChunks chunks_;  // what Qt writes, gathered; handed on through Pass
  std::exception_ptr failure_;
  bool discarding_ = false;
};

}  // namespace kestrune
