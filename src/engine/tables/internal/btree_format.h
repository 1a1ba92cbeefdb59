// The parts of SQLite's database file format ("B-tree Pages") that both the page writer
// (record_pages.cpp) and the page reader (record_page_reader.cpp) of table files rely on: the page
// kinds of a rowid table, their header sizes, big-endian numbers, how much of a record a table leaf
// keeps in the page and the lock-byte page that no tree may use. One definition, so that what is written is
// what is read.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zorw::btree {

inline constexpr uint8_t kTableLeaf = 0x0d;
inline constexpr uint8_t kTableInterior = 0x05;
inline constexpr size_t kLeafHeader = 8;
inline constexpr size_t kInteriorHeader = 12;

// The file offset of the bytes SQLite locks (its pending byte): 2^30 in every database file.
inline constexpr uint64_t kLockBytesAt = uint64_t{1} << 30;

// The page that holds the lock bytes at file offset `lock_bytes` in pages of `page_size`: SQLite
// never puts it in a tree and refuses to read it as part of one (a file over 1 GiB has it).
inline uint64_t LockBytePage(uint32_t page_size, uint64_t lock_bytes) {
  return lock_bytes / page_size + 1;
}

inline uint32_t Get16(const uint8_t* p) {
  return uint32_t{p[0]} << 8 | p[1];
}

inline uint32_t Get32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// The bytes of a record of `payload` bytes that a table leaf keeps in the page, with `usable` bytes
// of each page usable; the rest goes on a chain of overflow pages.
inline uint64_t LocalPayload(uint32_t usable, uint64_t payload) {
  const uint64_t max_local = usable - 35;
  if (payload <= max_local) return payload;
  const uint64_t min_local = static_cast<uint64_t>(usable - 12) * 32 / 255 - 23;
  const uint64_t k = min_local + (payload - min_local) % (usable - 4);
  return k <= max_local ? k : min_local;
}

}  // namespace zorw::btree
