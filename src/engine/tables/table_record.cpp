/*
 * Packs the values of a record into one buffer and finds them again by walking the length prefixes
 * from the start. Reading or replacing value n therefore costs a pass over the values before it,
 * whereas appending does not. The encoders and decoders turn numbers and dates into the raw bytes
 * that such a value holds.
 */
#include "tables/table_record.h"

#include <cstring>

namespace zorw::record {
namespace {

// Seven bits go into each byte, lowest first, with the high bit set while more follow: 300 becomes
// AC 02, and a length below 128 takes one byte.
void PutVarint(std::string& out, size_t n) {
  while (n >= 0x80) {
    out += static_cast<char>((n & 0x7f) | 0x80);
    n >>= 7;
  }
  out += static_cast<char>(n);
}

// Reads a varint at `at`, moving `at` past it.
size_t GetVarint(const std::string& in, size_t& at) {
  size_t n = 0;
  int shift = 0;
  while (at < in.size()) {
    const auto byte = static_cast<unsigned char>(in[at++]);
    n |= static_cast<size_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) break;
    shift += 7;
  }
  return n;
}

// Offset of the length of value n and the offset just past value n.
void Locate(const std::string& rec, int n, size_t& start, size_t& end) {
  // For the bytes 02 'a' 'b' 00 01 'c' and n = 3, the walk goes from 0 to 3 to 4, giving start 4
  // and end 6. Past the last value both offsets equal the record's size.
  size_t at = 0;
  for (int i = 1; i < n && at < rec.size(); ++i) {
    const size_t len = GetVarint(rec, at);
    at += len;
  }
  start = at;
  if (at < rec.size()) {
    const size_t len = GetVarint(rec, at);
    at += len;
  }
  end = at;
}

template <typename T>
std::string Encode(T x) {
  std::string out(sizeof(T), '\0');
  std::memcpy(out.data(), &x, sizeof(T));
  return out;
}

template <typename T>
T Decode(std::string_view bytes) {
  T x{};
  // The bytes may lie at any offset in a record, so they are copied instead of read through a cast
  // pointer. A value of another size, such as an empty one, decodes as 0.
  if (bytes.size() == sizeof(T)) std::memcpy(&x, bytes.data(), sizeof(T));
  return x;
}

}  // namespace

std::string Empty(int fields) {
  // One zero byte is the length of one empty value; a negative count gives an empty record.
  return std::string(static_cast<size_t>(fields > 0 ? fields : 0), '\0');
}

void AppendCell(std::string& rec, std::string_view bytes) {
  PutVarint(rec, bytes.size());
  rec.append(bytes.data(), bytes.size());
}

std::string_view Cell(const std::string& rec, int n) {
  size_t start = 0, end = 0;
  Locate(rec, n, start, end);
  if (start >= rec.size()) return {};
  size_t at = start;
  const size_t len = GetVarint(rec, at);
  // A length that runs past the buffer yields an empty value. The view returned otherwise points
  // into `rec` and is good only until `rec` changes.
  if (at + len > rec.size()) return {};
  return std::string_view(rec).substr(at, len);
}

void SetCell(std::string& rec, int n, std::string_view bytes) {
  size_t start = 0, end = 0;
  Locate(rec, n, start, end);
  // The new cell is built apart before `rec` is touched, so `bytes` may itself be a view into
  // `rec`. Later values move when the length changes.
  std::string cell;
  PutVarint(cell, bytes.size());
  cell.append(bytes.data(), bytes.size());
  rec.replace(start, end - start, cell);
}

std::string EncodeReal(double x) {
  return Encode(x);
}
double DecodeReal(std::string_view bytes) {
  return Decode<double>(bytes);
}
std::string EncodeInt(int64_t x) {
  return Encode(x);
}
int64_t DecodeInt(std::string_view bytes) {
  return Decode<int64_t>(bytes);
}
std::string EncodeDate(int32_t yyyymmdd) {
  return Encode(yyyymmdd);
}
int32_t DecodeDate(std::string_view bytes) {
  return Decode<int32_t>(bytes);
}

}  // namespace zorw::record
