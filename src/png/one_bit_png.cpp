/*
 * Builds a 1-bit grey PNG in memory. Write has Compress pack the page into rows_ and deflate them,
 * then wraps the result in the signature and the chunks; width and height are taken from rows_, so
 * Compress must have run first. Nothing is appended to `out` until Compress has succeeded.
 */
#include "one_bit_png.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace kestrune {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t kLongestPngChunk = 0x7fffffff;

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length counts the data alone, but the CRC covers the type as well, so `start` lies just
// after the length.
void PutPngChunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data, std::size_t size) {
  PutBigEndian(out, static_cast<std::uint32_t>(size));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool OneBitPng::Compress(const PageSource& page, std::vector<std::uint8_t>& stream) {
  if (page.Width() <= 0 || page.Height() <= 0 || !rows_.Read(page)) return false;
  stream.clear();
  deflate_.Compress(rows_, stream);
  return true;
}

bool OneBitPng::Write(const PageSource& page, std::vector<std::uint8_t>& out) {
  if (!Compress(page, stream_)) return false;
  out.insert(out.end(), kSignature.begin(), kSignature.end());
  std::vector<std::uint8_t> header;
  PutBigEndian(header, static_cast<std::uint32_t>(rows_.Width()));
  PutBigEndian(header, static_cast<std::uint32_t>(rows_.Height()));
  // 1 bit a pixel, grey, deflate, filters by row, not interlaced.
  header.insert(header.end(), {1, 0, 0, 0, 0});
  PutPngChunk(out, "IHDR", header.data(), header.size());
  // A chunk's length may be at most 2^31 - 1, so a longer stream goes on in further IDAT chunks,
  // which a decoder joins.
  for (std::size_t at = 0; at < stream_.size(); at += kLongestPngChunk) {
    PutPngChunk(out, "IDAT", stream_.data() + at, std::min(kLongestPngChunk, stream_.size() - at));
  }
  PutPngChunk(out, "IEND", nullptr, 0);
  return true;
}

}  // namespace kestrune
