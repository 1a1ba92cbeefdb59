// The rights file C:\A_Run\PristPr\QZor.H. Plain content: 30 header bytes, then records
// name 0xFA password-hash 0xFA role 0xFA 0xFB (Windows-1250 texts, no length fields, a field may be
// empty), at most 65,536 bytes; stored scrambled (scramble.h), readable and writable by its owner only
// (mode 0600) and hidden.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zorw {

inline constexpr const char* kRightsFile = "C:\\A_Run\\PristPr\\QZor.H";
inline constexpr std::size_t kRightsHeaderSize = 30;
inline constexpr std::size_t kRightsMaxSize = 65536;
inline constexpr char kRightsFieldEnd = '\xFA';
inline constexpr char kRightsRecordEnd = '\xFB';

struct RightsRecord {
  std::string name;
  std::string password_hash;  // "" for a record without password
  std::string role;
  bool operator==(const RightsRecord&) const = default;
};

// Records of a plain content, in file order. A record cut off by the end of the content, or whose
// third 0xFA is not followed by 0xFB, ends the list.
std::vector<RightsRecord> ParseRightsContent(const std::string& plain);
// Plain content: 30 zero header bytes and the records. A field holding 0xFA or 0xFB cannot be stored
// and must be refused before (RightsFieldStorable).
std::string BuildRightsContent(const std::vector<RightsRecord>& records);
bool RightsFieldStorable(const std::string& text);

// Reads and unscrambles a rights file; nullopt when it cannot be read or is larger than 65,536 bytes.
std::optional<std::vector<RightsRecord>> ReadRightsFile(const std::string& path);

enum class RightsWriteResult { Ok, CreateFailed, CloseFailed, TooLarge, Unstorable };
// Scrambles and writes the records atomically (owner-only mode 0600, then hidden). Records with a
// field holding 0xFA or 0xFB are refused (Unstorable) and nothing is written.
RightsWriteResult WriteRightsFile(const std::string& path, const std::vector<RightsRecord>& records);

// Load rights: creates a missing file with the installation's initial administrator (role "Admin"),
// then reads it. Any failure shows "Doslo k chybe pri nacitani pristupovych prav !\r\rSpustte program
// znovu." and ends the program.
std::vector<RightsRecord> LoadRights(const std::string& path = kRightsFile);

}  // namespace zorw
