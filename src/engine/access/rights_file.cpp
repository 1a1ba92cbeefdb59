/*
 * Converts the rights records to and from their stored form and makes sure that a file exists.
 * Writing checks the fields, builds the plain content, scrambles it and hands it to
 * WriteOwnerOnlyFile; reading goes the opposite way. LoadRights joins both: it creates a missing
 * file and then reads it like an existing one.
 */
#include "access/rights_file.h"

#include <sys/stat.h>

#include "access/install_settings.h"
#include "access/internal/owner_file.h"
#include "access/password_hash.h"
#include "access/scramble.h"
#include "common/messages.h"
#include "platform/drives.h"
#include "platform/file_system.h"

namespace zorw {
namespace {

// Being noreturn, it lets LoadRights use the records after its checks without another branch.
[[noreturn]] void LoadFailed() {
  WarnBox("Doslo k chybe pri nacitani pristupovych prav !\r\rSpustte program znovu.");
  EndProgram(1);
}

}  // namespace

std::vector<RightsRecord> ParseRightsContent(const std::string& plain) {
  std::vector<RightsRecord> records;
  // The header is skipped unread; a content of 30 bytes or fewer gives an empty list.
  size_t pos = kRightsHeaderSize;
  while (pos < plain.size()) {
    std::string fields[3];
    bool complete = true;
    for (std::string& field : fields) {
      const size_t end = plain.find(kRightsFieldEnd, pos);
      if (end == std::string::npos) {
        complete = false;
        break;
      }
      field = plain.substr(pos, end - pos);
      pos = end + 1;
    }
    // For "ABC", an empty hash and "Sprav", the field ends are at 33, 34 and 40, the record end is
    // at 41 and the next record starts at 42. The size is tested before plain[pos] is read.
    if (!complete || pos >= plain.size() || plain[pos] != kRightsRecordEnd) break;
    ++pos;
    records.push_back({fields[0], fields[1], fields[2]});
  }
  return records;
}

bool RightsFieldStorable(const std::string& text) {
  // Fields have no length or escape, so either byte inside one would shift the fields that follow.
  return text.find(kRightsFieldEnd) == std::string::npos && text.find(kRightsRecordEnd) == std::string::npos;
}

std::string BuildRightsContent(const std::vector<RightsRecord>& records) {
  std::string plain(kRightsHeaderSize, '\0');
  for (const RightsRecord& r : records) {
    plain += r.name + kRightsFieldEnd + r.password_hash + kRightsFieldEnd + r.role + kRightsFieldEnd +
             kRightsRecordEnd;
  }
  return plain;
}

std::optional<std::vector<RightsRecord>> ReadRightsFile(const std::string& path) {
  std::optional<std::string> stored = ReadWholeFile(path);
  // An oversized file is refused before unscrambling and is not cut to the limit.
  if (!stored || stored->size() > kRightsMaxSize) return std::nullopt;
  return ParseRightsContent(UnscrambleRights(*stored));
}

RightsWriteResult WriteRightsFile(const std::string& path, const std::vector<RightsRecord>& records) {
  // All records are checked before the file is touched, so a refusal leaves the old one in place.
  for (const RightsRecord& r : records) {
    if (!RightsFieldStorable(r.name) || !RightsFieldStorable(r.password_hash) ||
        !RightsFieldStorable(r.role)) {
      return RightsWriteResult::Unstorable;
    }
  }
  const std::string plain = BuildRightsContent(records);
  if (plain.size() > kRightsMaxSize) return RightsWriteResult::TooLarge;
  switch (WriteOwnerOnlyFile(path, ScrambleRights(plain))) {
    case OwnerWriteResult::CreateFailed:
      return RightsWriteResult::CreateFailed;
    case OwnerWriteResult::CloseFailed:
      return RightsWriteResult::CloseFailed;
    case OwnerWriteResult::Ok:
      break;
  }
  // Hidden, as the files meant for the user only; the mode stays owner read and write.
  SetAttributes(path, kAttrHidden);
  if (std::optional<std::string> host = HostPath(path)) chmod(host->c_str(), S_IRUSR | S_IWUSR);
  return RightsWriteResult::Ok;
}

std::vector<RightsRecord> LoadRights(const std::string& path) {
  // Only a missing file is created. One that exists but cannot be read ends in LoadFailed and is
  // not replaced by the initial administrator.
  if (!FileExistsQuiet(path)) {
    // The directory is created for this user only, like the file.
    MakeDirPath(DirPart(DirPart(path)));
    CreateDirectory(DirPart(path), true);
    const InstallSettings settings = ReadInstallSettings();
    RightsRecord admin{settings.admin_name, "", "Admin"};
    // An empty setting deliberately gives a record without a password. A failed hash is also "",
    // so it must stop here or it would be stored with that meaning.
    if (!settings.admin_password.empty()) {
      admin.password_hash = HashPassword(settings.admin_password);
      if (admin.password_hash.empty()) LoadFailed();
    }
    if (WriteRightsFile(path, {admin}) != RightsWriteResult::Ok) LoadFailed();
  }
  std::optional<std::vector<RightsRecord>> records = ReadRightsFile(path);
  // An empty list is not a failure; only nullopt ends the program.
  if (!records) LoadFailed();
  return *records;
}

}  // namespace zorw
