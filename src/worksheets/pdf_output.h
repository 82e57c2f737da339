#pragma once

#include <QIODevice>
#include <exception>
#include <functional>
#include <vector>

namespace kestrune {

// Where Qt's PDF engine writes a document as it makes it: the bytes gathered
// into chunks and handed to `write`, which may throw. Qt cannot be unwound
// through, so a failure is kept, every later write refused, and the failure
// given back when Qt has returned.
class PdfOutput : public QIODevice {
 public:
  using Write = std::function<void(const char* data, qint64 size)>;

  // Opened for writing. Throws std::bad_alloc when its chunk cannot be had.
  explicit PdfOutput(Write write);

  bool isSequential() const override { return true; }

  bool Failed() const { return failure_ != nullptr; }
  // From now on every write is taken and dropped: for a document abandoned.
  void Discard() noexcept {
    discarding_ = true;
    chunk_.clear();
  }
  // Hands on the bytes still gathered; then rethrows the first failure, if any.
  void Flush();

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char* data, qint64 size) override;

 private:
  void Pass(const char* data, qint64 size) noexcept;

  Write write_;
  std::vector<char> chunk_;
  std::exception_ptr failure_;
  bool discarding_ = false;
};

}  // namespace kestrune
