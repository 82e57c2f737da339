#pragma once

#include <QImage>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "worksheets/worksheets.h"

namespace kestrune {

// A picture made for a sheet: compressed where the page is of black and
// white, else an image; neither for a picture that its puzzle's stands for.
struct MadePicture {
  QImage image;
  CompressedPicture compressed;
};

// Pictures 0 .. count-1 made ahead on worker threads and taken in order on
// the calling thread, at most a few per worker ahead of it, so that memory
// stays that of a few pictures however many there are.
class PicturesAhead {
 public:
  using Make = std::function<MadePicture(std::size_t item)>;

  // Starts up to `workers` threads that run `make`; those the system refuses
  // are done without, and with none (or `workers` 0) Take makes each picture
  // itself. A worker whose picture fails (memory runs out sooner on many
  // threads than on one) stops, and Take makes that picture again itself.
  PicturesAhead(std::size_t count, int workers, Make make);
  // Stops the workers once their pictures are made.
  ~PicturesAhead();
  PicturesAhead(const PicturesAhead&) = delete;
  PicturesAhead& operator=(const PicturesAhead&) = delete;

  // Picture `item`, the one after the last taken; throws what making it on
  // the calling thread threw.
  MadePicture Take(std::size_t item);

 private:
  struct Slot {
    bool ready = false;
    bool failed = false;
    MadePicture picture;
  };

  void Work();

  const std::size_t count_;
  const Make make_;
  std::vector<Slot> slots_;  // item i in slot i % size, made ahead
  std::mutex mutex_;
  std::condition_variable room_;  // workers wait for a free slot
  std::condition_variable made_;  // the calling thread waits for its picture
  std::size_t next_ = 0;          // the next item a worker makes
  std::size_t taken_ = 0;         // items taken
  std::size_t working_ = 0;       // workers not stopped
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace kestrune
