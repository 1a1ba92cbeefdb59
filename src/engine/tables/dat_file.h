// Dat record files: flat files of equal-length records laid out by a Def file (no header, no
// separators), the medium of the summation and of the Dat conversions. Records are Windows-1250
// text; bytes below 32 read as spaces.
//
// A Def with skipped columns ("ZS") places fields after the skipped widths; a Dat record then spans
// up to the end of its last field (the skipped bytes hold spaces), so that every field lies within
// the record. Without skipped columns the record length is the Def's RecLen. A record longer than
// 5000 characters is refused.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "tables/def_file.h"

namespace zorw {

inline constexpr int kDatMaxFields = 201;

// One open Dat file and the layout of its Def.
struct DatFile {
  BinaryFile F;
  std::string Name;
  std::string DefName;
  int RecLen = 0;                                   // record length in bytes
  int64_t RecCount = 0;                             // records in the file when it was opened
  int PSl = 0;                                      // number of fields
  std::array<std::string, kDatMaxFields + 1> TNS1;  // field names (25 characters, untrimmed)
  std::array<std::string, kDatMaxFields + 1> TNS2;  // headings
  std::array<int, kDatMaxFields + 1> TP{};          // 1-based field starts; TP[0] = 0
  std::array<int, kDatMaxFields + 1> TD{};          // field widths; TD[0] = 0
  std::array<std::string, kDatMaxFields + 1> TMs;   // type codes

  // Buffered access, private to the unit.
  std::string io;
  size_t io_pos = 0;
  size_t io_len = 0;
  bool writing = false;
  bool write_failed = false;
  std::string temp_name;  // a created file is written here and renamed into place on DatClose
};

// The parameters of DatSort and DatSum.
struct DatUnitParams {
  std::string DatIn, DatInDef, DatOut, DatOutDef;
  int DatSlovCount = 0;
  std::array<int, 256> DatSlova{};  // [1..255]: key field numbers in key order
  int DatBlock = 2000;
  int DatSortKind = 2;
};
// The unit's shared parameters, read by the argument-less DatSort and DatSum.
DatUnitParams& DatParams();

// The work pair of the summation.
inline constexpr const char* kDatProcWDat = "C:\\A_Run\\Work\\DatProcW.Dat";
inline constexpr const char* kDatProcWDef = "C:\\A_Run\\Work\\DatProcW.Def";

// Checks and reads the Def into the field model `model` and fills `dat` from it and from the size of
// the data file `name` (0 records when it is missing). False after a message when the Def is missing,
// its record is too long, or the file size is not a whole number of records.
bool DatLoadDef(DatFile& dat, const std::string& name, const std::string& def_name, DefInfo& model);
// Deletes `name`, loads the Def and starts an empty file for writing (it takes the name on DatClose).
bool DatCreate(DatFile& dat, const std::string& name, const std::string& def_name, DefInfo& model);
// Loads the Def and opens the file; mode 0 read only, 2 read and append. A file that cannot be opened
// (not a regular file, no access) is reported ("Soubor nelze precist").
bool DatOpen(DatFile& dat, const std::string& name, const std::string& def_name, int mode, DefInfo& model);
// The same three over the shared field model.
bool DatLoadDef(DatFile& dat, const std::string& name, const std::string& def_name);
bool DatCreate(DatFile& dat, const std::string& name, const std::string& def_name);
bool DatOpen(DatFile& dat, const std::string& name, const std::string& def_name, int mode);
// Closes the file; a created file is put in place now. False when writing it failed.
bool DatClose(DatFile& dat);
// The next record into `buffer` (resized to RecLen), bytes below 32 as spaces; false at the end or
// when only part of a record is left.
bool DatRead(DatFile& dat, std::string& buffer);
// Positions the next DatRead at record `record` (0-based).
bool DatSeek(DatFile& dat, int64_t record);
// Appends `buffer` as one record (cut or padded with spaces to RecLen).
bool DatWrite(DatFile& dat, const std::string& buffer);
// The TD[n] characters of field n from `buffer`, untrimmed; "" for a field number out of range.
std::string DatGetField(const DatFile& dat, int n, const std::string& buffer);
// `text` padded with spaces or cut to TD[n], copied into `buffer` (widened to RecLen when shorter).
void DatPutField(const DatFile& dat, const std::string& text, int n, std::string& buffer);

// Sorts DatIn by the key into DatOut (key fields first), writing DatOutDef; the Defs are read into
// `model`.
bool DatSort(const DatUnitParams& params, DefInfo& model);
// Sorts DatIn by the key and sums consecutive equal keys into DatOut, writing DatOutDef.
bool DatSum(const DatUnitParams& params, DefInfo& model);
// The same two by the shared parameters (DatParams()) over the shared field model; an empty word list
// is reported and leaves DatSlovCount 0.
bool DatSort();
bool DatSum();

// The record length of the Def in `def` as a Dat file lays it out (see above).
int DatRecordSpan(const DefInfo& def);

}  // namespace zorw
