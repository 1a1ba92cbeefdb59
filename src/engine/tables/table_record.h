// The compact in-memory form of a table record: one byte buffer holding, field after field, a
// varint length and the value bytes (length 0 = empty). Values by kind: text and memo their
// Windows-1250 bytes; real 8 bytes (IEEE double); integer kinds 8 bytes (int64); logical 1 byte;
// date 4 bytes (int32 YYYYMMDD). Little-endian machine order; the buffer never leaves the process.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorw::record {

// A record of `fields` empty values.
std::string Empty(int fields);
// Appends one value (used when a record is built field by field, in order).
void AppendCell(std::string& rec, std::string_view bytes);
// Value n (1-based); empty when n is beyond the record.
std::string_view Cell(const std::string& rec, int n);
// Replaces value n (1-based) of a record of at least n fields.
void SetCell(std::string& rec, int n, std::string_view bytes);

std::string EncodeReal(double x);
double DecodeReal(std::string_view bytes);
std::string EncodeInt(int64_t x);
int64_t DecodeInt(std::string_view bytes);
std::string EncodeDate(int32_t yyyymmdd);
int32_t DecodeDate(std::string_view bytes);

}  // namespace zorw::record
