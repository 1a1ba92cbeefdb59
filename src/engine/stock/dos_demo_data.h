// A small data set of the earlier character-mode generation for the demo disk: Kvd record files with
// Kamenicky texts (balances, movements and code lists, some of year 08 in the former currency) in
// the directory named by line 4 of ZorInic.TXT, so that the conversions can be tried.
#pragma once

#include <string>
#include <vector>

namespace zorw {

// One Kvd record laid out by the Def in the field model: each value (Windows-1250) at its field's
// position and width, texts recoded to Kamenicky, the skipped columns blank.
std::string KvdRecord(const std::vector<std::string>& values);
// A Kvd file: a first record carrying the record length at bytes 13-14, then the records.
std::string KvdFileBytes(const std::vector<std::string>& records, int record_length);

// Writes the data set into CurrentOrganisation().old_data_dir (read from ZorInic.TXT before).
// False with `error` set when a file could not be written.
bool WriteDosDemoData(std::string* error);

}  // namespace zorw
