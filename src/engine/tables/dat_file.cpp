/*
 * Reads and writes files of fixed-length records whose fields are laid out by a Def, and sorts or
 * sums such files in memory. Loading a Def fills a DefInfo model and copies its positions and
 * widths into the DatFile, so an open file keeps its layout when the model is later refilled.
 * Reading and writing share the buffer `io`: a reader uses io_pos to io_len as its unread part, a
 * writer fills it up to io_len. A file made by DatCreate is written under a temporary name and
 * takes its real one in DatClose, whose result therefore has to be checked.
 */
#include "tables/dat_file.h"

#include <algorithm>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "tables/def_file.h"
#include "tables/sort_order.h"
#include "tables/sum_plan.h"

namespace zorw {

namespace {

constexpr size_t kIoChunk = 1 << 20;
const char kNoWords[] = "Nebyl zadan seznam slov pro vytvoreni nove vety !";

// Works in place and keeps the length, so field positions stay valid.
void ControlsToSpaces(char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (static_cast<unsigned char>(p[i]) < 32) p[i] = ' ';
  }
}

// A failure is remembered in write_failed: later calls write nothing more, drop what is buffered
// and return false again.
bool FlushWrites(DatFile& dat) {
  if (dat.io_len > 0 && !dat.write_failed) {
    if (dat.F.Write(dat.io.data(), static_cast<int64_t>(dat.io_len)) != static_cast<int64_t>(dat.io_len)) {
      dat.write_failed = true;
    }
  }
  dat.io_len = 0;
  return !dat.write_failed;
}

// Turns the 1-based list DatSlova into a plain vector in the same order; entries after the 255th
// are ignored.
std::vector<int> UnitWords(const DatUnitParams& p) {
  std::vector<int> words;
  const int count = std::min(p.DatSlovCount, 255);
  for (int i = 1; i <= count; ++i) words.push_back(p.DatSlova[static_cast<size_t>(i)]);
  return words;
}

// Every record of an open Dat file, read through DatRead, one after another.
bool ReadAllRecords(DatFile& dat, std::string* records, size_t* count) {
  records->clear();
  // RecCount just sizes the reservation; the count given back is that of the records really read.
  records->reserve(static_cast<size_t>(dat.RecCount) * static_cast<size_t>(dat.RecLen));
  std::string buffer;
  *count = 0;
  while (DatRead(dat, buffer)) {
    records->append(buffer);
    ++*count;
  }
  return true;
}

}  // namespace

DatUnitParams& DatParams() {
  // One block for the whole run, used by DatSort() and DatSum() without arguments. The overloads
  // that are given their own parameters and model do not touch it.
  static DatUnitParams params;
  return params;
}

int DatRecordSpan(const DefInfo& def) {
  int span = def.RecLen;
  for (int n = 1; n <= def.FieldCount; ++n) {
    // Pos is 1-based, so a field at 18 with width 5 ends at 18 + 5 - 1 = 22 and raises a RecLen of
    // 20 to 22.
    span = std::max(span, def.Pos[static_cast<size_t>(n)] + def.Width[static_cast<size_t>(n)] - 1);
  }
  return span;
}

bool DatLoadDef(DatFile& dat, const std::string& name, const std::string& def_name) {
  return DatLoadDef(dat, name, def_name, DefModel());
}

bool DatLoadDef(DatFile& dat, const std::string& name, const std::string& def_name, DefInfo& model) {
  if (!FileFound(def_name)) return false;
  // The model is overwritten here, so it holds the new Def even when a later check returns false.
  if (!ReadDefInto(def_name, model)) return false;
  const DefInfo& def = model;
  dat.Name = name;
  dat.DefName = def_name;
  const int span = DatRecordSpan(def);
  if (span > kMaxRecLen) {
    // The reader has already reported a Def whose fields alone are too long.
    if (def.RecLen <= kMaxRecLen) {
      WarnBox("Veta obsahuje vice nez 5000 znaku !", "Soubor nelze pouzit pro dalsi operace");
    }
    return false;
  }
  dat.RecLen = span;
  int64_t size = 0;
  if (auto info = StatFile(name)) size = info->size;
  // With a span of 20, a file of 45 bytes gives 2 records, and 2 * 20 differs from 45, so it is
  // refused. A missing file has size 0 and passes with no records, which DatCreate relies on.
  dat.RecCount = span > 0 ? size / span : 0;
  if (dat.RecCount * span != size) {
    WarnBox("Datovy soubor:  " + name + "\r" + "Definicni soubor:  " + def_name + "\r\r" +
            "Delka vety souboru se nerovna vypoctene delce");
    return false;
  }
  dat.PSl = def.FieldCount;
  dat.TP[0] = 0;
  dat.TD[0] = 0;
  for (int n = 1; n <= def.FieldCount; ++n) {
    const size_t i = static_cast<size_t>(n);
    const std::string& cell = def.TNS1[i];
    const size_t dot = cell.find('.');
    // The name starts two places after the first dot, or at the second character when there is no
    // dot: "ab.cde" gives "de" and "abc" gives "bc". A cell too short for this gives an empty
    // name.
    const size_t from = dot == std::string::npos ? 1 : dot + 2;
    dat.TNS1[i] = from < cell.size() ? cell.substr(from, 25) : "";
    dat.TNS2[i] = def.TNS2[i];
    dat.TP[i] = def.Pos[i];
    dat.TD[i] = def.Width[i];
    dat.TMs[i] = def.TMS[i];
  }
  return true;
}

bool DatCreate(DatFile& dat, const std::string& name, const std::string& def_name) {
  return DatCreate(dat, name, def_name, DefModel());
}

bool DatCreate(DatFile& dat, const std::string& name, const std::string& def_name, DefInfo& model) {
  // Deleted first so that DatLoadDef finds size 0; an old file with another record length would
  // fail its check.
  DeleteFileQuiet(name);
  if (!DatLoadDef(dat, name, def_name, model)) return false;
  // Matters when a file still bears the name after the deletion: DatClose has to rename the new
  // one over it.
  if (auto attr = GetAttributes(name)) SetAttributes(name, *attr & ~static_cast<uint32_t>(kAttrReadOnly));
  ProbeCreate(name);
  dat.F.Close();
  dat.temp_name = name + ".tmp";
  if (dat.F.Create(dat.temp_name) != kErrNone) {
    // An empty temp_name tells DatClose that there is nothing to rename.
    dat.temp_name.clear();
    return false;
  }
  dat.writing = true;
  dat.write_failed = false;
  // While writing, the size of `io` is the room there is and io_len the part already filled.
  dat.io.assign(kIoChunk, ' ');
  dat.io_pos = dat.io_len = 0;
  return true;
}

bool DatOpen(DatFile& dat, const std::string& name, const std::string& def_name, int mode) {
  return DatOpen(dat, name, def_name, mode, DefModel());
}

bool DatOpen(DatFile& dat, const std::string& name, const std::string& def_name, int mode, DefInfo& model) {
  if (!DatLoadDef(dat, name, def_name, model)) return false;
  ProbeOpen(name);
  // DatLoadDef accepts a missing file as an empty one, so its existence is tested separately.
  if (!FileFound(name)) return false;
  dat.F.Close();
  const int err = mode == 2 ? dat.F.OpenReadWrite(name) : dat.F.OpenRead(name);
  if (err != kErrNone) {
    WarnBox("Chyba:" + IntText(err, 5) + "\r\rSoubor nelze precist:\r\r" + ShownPath(name));
    return false;
  }
  // Holds for mode 2 as well: the file starts in the reading state, and the first DatWrite
  // switches it over.
  dat.writing = false;
  dat.write_failed = false;
  dat.temp_name.clear();
  dat.io.clear();
  dat.io_pos = dat.io_len = 0;
  return true;
}

bool DatClose(DatFile& dat) {
  bool ok = true;
  if (!dat.temp_name.empty()) {
    ok = FlushWrites(dat);
    // The file is closed before the rename, and the rename is done only if everything was written.
    // Otherwise the temporary file is deleted and nothing is put under the real name.
    dat.F.Close();
    if (ok) ok = RenameFileOver(dat.temp_name, dat.Name) == 0;
    if (!ok) DeleteFileQuiet(dat.temp_name);
    dat.temp_name.clear();
  } else {
    // The test of `writing` is needed because in a file being read io_len counts bytes that came
    // from the file, and FlushWrites would write them back.
    if (dat.writing) ok = FlushWrites(dat);
    dat.F.Close();
  }
  dat.writing = false;
  dat.io.clear();
  dat.io.shrink_to_fit();
  dat.io_pos = dat.io_len = 0;
  return ok;
}

// Record numbers are 0-based: number 3 with a RecLen of 20 goes to byte 60. The buffer is emptied
// because its bytes belong to the old position, and a file being written is refused.
bool DatSeek(DatFile& dat, int64_t record) {
  if (record < 0 || !dat.F.is_open() || dat.writing) return false;
  dat.io_pos = dat.io_len = 0;
  return dat.F.Seek(record * dat.RecLen);
}

bool DatRead(DatFile& dat, std::string& buffer) {
  const size_t len = static_cast<size_t>(dat.RecLen);
  if (len == 0 || !dat.F.is_open() || dat.writing) return false;
  // A record may straddle two chunks. With records of 5000 bytes a chunk of 1048576 holds 209 of
  // them, and the 3576 bytes left over move to the front of the next chunk.
  if (dat.io_len - dat.io_pos < len) {
    // Keep the unread part and refill the chunk.
    const size_t rest = dat.io_len - dat.io_pos;
    std::string chunk(std::max(kIoChunk, len), '\0');
    std::copy(dat.io.begin() + static_cast<std::ptrdiff_t>(dat.io_pos),
              dat.io.begin() + static_cast<std::ptrdiff_t>(dat.io_len), chunk.begin());
    size_t have = rest;
    // A read may give fewer bytes than asked for, so it is repeated until the chunk is full or
    // nothing more comes.
    while (have < chunk.size()) {
      const int64_t got = dat.F.Read(chunk.data() + have, static_cast<int64_t>(chunk.size() - have));
      if (got <= 0) break;
      have += static_cast<size_t>(got);
    }
    dat.io.swap(chunk);
    dat.io_pos = 0;
    dat.io_len = have;
    // An incomplete last record is not handed out. It stays in the buffer, so a further call
    // returns false as well.
    if (have < len) return false;
  }
  buffer.assign(dat.io, dat.io_pos, len);
  dat.io_pos += len;
  ControlsToSpaces(buffer.data(), len);
  return true;
}

// Success may mean just that the record is buffered. A disk error shows up in a later call or in
// DatClose, so both results have to be checked.
bool DatWrite(DatFile& dat, const std::string& buffer) {
  const size_t len = static_cast<size_t>(dat.RecLen);
  if (!dat.F.is_open() || dat.write_failed) return false;
  if (!dat.writing) {
    // A file opened for reading and writing: records are appended at its end.
    if (!dat.F.Seek(dat.F.Size())) return false;
    dat.writing = true;
    // Bytes read ahead are dropped here, and from now on DatRead and DatSeek refuse the file.
    dat.io.assign(kIoChunk, ' ');
    dat.io_len = 0;
  }
  // Flushes when the free room is too small for a whole record, so a record is not split between
  // two writes.
  if (dat.io.size() - dat.io_len < len && !FlushWrites(dat)) return false;
  if (dat.io.size() < len) dat.io.resize(len);
  // A shorter buffer is filled up with spaces and a longer one cut, so what is added is exactly
  // RecLen bytes and the records after it stay aligned.
  const size_t copy = std::min(len, buffer.size());
  std::copy(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(copy),
            dat.io.begin() + static_cast<std::ptrdiff_t>(dat.io_len));
  std::fill(dat.io.begin() + static_cast<std::ptrdiff_t>(dat.io_len + copy),
            dat.io.begin() + static_cast<std::ptrdiff_t>(dat.io_len + len), ' ');
  dat.io_len += len;
  return true;
}

std::string DatGetField(const DatFile& dat, int n, const std::string& buffer) {
  if (n < 1 || n > dat.PSl) return "";
  const size_t start = static_cast<size_t>(dat.TP[static_cast<size_t>(n)] - 1);
  if (start >= buffer.size()) return "";
  // A field that runs past the end of the buffer comes back shorter than its width, without
  // padding.
  return buffer.substr(start, static_cast<size_t>(dat.TD[static_cast<size_t>(n)]));
}

void DatPutField(const DatFile& dat, const std::string& text, int n, std::string& buffer) {
  if (n < 1 || n > dat.PSl) return;
  if (buffer.size() < static_cast<size_t>(dat.RecLen)) buffer.resize(static_cast<size_t>(dat.RecLen), ' ');
  const size_t start = static_cast<size_t>(dat.TP[static_cast<size_t>(n)] - 1);
  const size_t width = static_cast<size_t>(dat.TD[static_cast<size_t>(n)]);
  // A buffer of RecLen bytes has room for each field, because RecLen is the span from
  // DatRecordSpan.
  if (start + width > buffer.size()) return;
  // Overwrites the full width, so nothing of an earlier, longer value remains: "ab" in a field of
  // 4 is stored with two spaces after it.
  for (size_t i = 0; i < width; ++i) buffer[start + i] = i < text.size() ? text[i] : ' ';
}

bool DatSort() {
  DatUnitParams& p = DatParams();
  if (p.DatSlovCount <= 0) p.DatSlovCount = 0;
  return DatSort(p, DefModel());
}

bool DatSort(const DatUnitParams& p, DefInfo& model) {
  if (p.DatSlovCount <= 0) {
    WarnBox(kNoWords);
    return false;
  }
  const std::vector<int> words = UnitWords(p);
  DatFile in;
  if (!DatOpen(in, p.DatIn, p.DatInDef, 0, model)) return false;
  const std::string failed = "Soubor se nepodarilo setridit !";
  const std::string caption = "Soubor: " + p.DatIn;
  if (!WordsInRange(words, in.PSl)) {
    DatClose(in);
    WarnBox(failed, caption);
    return false;
  }
  const std::vector<int> order_fields = KeyFirstOrder(words, in.PSl);
  // Has to be done while the model still describes the input: DatCreate below reads this new Def
  // into the same model.
  if (WriteFileAtomic(p.DatOutDef, DefLinesText(order_fields, model)) != kErrNone) {
    DatClose(in);
    WarnBox(failed, caption);
    return false;
  }
  std::string records;
  size_t count = 0;
  ReadAllRecords(in, &records, &count);
  DatClose(in);

  // DatClose leaves RecLen, TP and TD in place, so `in` still tells where the input fields lie in
  // `records`.
  const size_t stride = static_cast<size_t>(in.RecLen);
  std::string keys;
  size_t key_len = 0;
  // All keys have the same length, so key i starts at i * key_len. Key fields of widths 4 and 6
  // give 10, and the key of record 2, counted from 0, starts at 20.
  for (int w : words) key_len += static_cast<size_t>(in.TD[static_cast<size_t>(w)]);
  keys.reserve(key_len * count);
  for (size_t i = 0; i < count; ++i) {
    for (int w : words) {
      keys.append(records, i * stride + static_cast<size_t>(in.TP[static_cast<size_t>(w)] - 1),
                  static_cast<size_t>(in.TD[static_cast<size_t>(w)]));
    }
  }
  std::vector<std::string_view> views(count);
  // The views point into `keys`, which must not change or go away until the sort is done.
  for (size_t i = 0; i < count; ++i) views[i] = std::string_view(keys).substr(i * key_len, key_len);
  const std::vector<uint32_t> order = SortOrder(views, p.DatBlock, p.DatSortKind);

  DatFile out;
  if (!DatCreate(out, p.DatOut, p.DatOutDef, model)) {
    WarnBox(failed, caption);
    return false;
  }
  std::string record;
  for (uint32_t i : order) {
    record.assign(static_cast<size_t>(out.RecLen), ' ');
    for (size_t j = 0; j < order_fields.size(); ++j) {
      const size_t f = static_cast<size_t>(order_fields[j]);
      // The input position comes from `in`, not from the model, which by now holds the output Def.
      const std::string slice =
          records.substr(i * stride + static_cast<size_t>(in.TP[f] - 1), static_cast<size_t>(in.TD[f]));
      // Field j + 1 of the output is field order_fields[j] of the input: with the order 3, 1, 2
      // the first output field takes the third input field.
      DatPutField(out, slice, static_cast<int>(j) + 1, record);
    }
    // No message here: the failure is remembered in write_failed, so DatClose returns false and
    // the warning is shown once.
    if (!DatWrite(out, record)) break;
  }
  if (!DatClose(out)) {
    WarnBox(failed, caption);
    return false;
  }
  return true;
}

bool DatSum() {
  DatUnitParams& p = DatParams();
  if (p.DatSlovCount <= 0) p.DatSlovCount = 0;
  return DatSum(p, DefModel());
}

bool DatSum(const DatUnitParams& p, DefInfo& model) {
  if (p.DatSlovCount <= 0) {
    WarnBox(kNoWords);
    return false;
  }
  const std::vector<int> words = UnitWords(p);
  DatFile in;
  if (!DatOpen(in, p.DatIn, p.DatInDef, 0, model)) return false;
  SumPlan plan;
  // The plan is made from the model before DatCreate refills it with the output Def.
  if (!MakeSumPlan(words, model, &plan)) {
    DatClose(in);
    WarnBox("Soubor se nepodarilo setridit !", "Soubor: " + p.DatIn);
    return false;
  }
  const std::string failed = "Soubor se nepodarilo sumarizovat !";
  const std::string caption = "Soubor: " + p.DatIn;
  std::string projected;
  projected.reserve(static_cast<size_t>(in.RecCount) * static_cast<size_t>(plan.layout.RecordLength()));
  std::string buffer;
  size_t count = 0;
  // Copies one field of the current record as raw bytes. Key fields go first and the summed ones
  // after them, so `projected` holds shortened records of plan.layout.RecordLength() bytes each.
  auto take = [&](int f) {
    projected.append(buffer, static_cast<size_t>(in.TP[static_cast<size_t>(f)] - 1),
                     static_cast<size_t>(in.TD[static_cast<size_t>(f)]));
  };
  while (DatRead(in, buffer)) {
    for (int f : plan.key_fields) take(f);
    for (int f : plan.num_fields) take(f);
    ++count;
  }
  DatClose(in);
  size_t out_count = 0;
  int overflow = -1;
  const std::string summed =
      SumRecords(projected, count, plan.layout, p.DatBlock, p.DatSortKind, &out_count, &overflow);
  // `overflow` is the index of a summed field whose total does not fit, or -1. Returning here,
  // before anything is written, leaves DatOutDef and DatOut as they were.
  if (overflow >= 0) {
    WarnBox(TotalTooWideText(plan.num_names[static_cast<size_t>(overflow)]) + "\r\r" + failed, caption);
    return false;
  }
  // Must precede DatCreate, which takes the record layout of the new file from this Def.
  if (WriteFileAtomic(p.DatOutDef, plan.out_def) != kErrNone) {
    WarnBox(failed, caption);
    return false;
  }
  DatFile out;
  if (!DatCreate(out, p.DatOut, p.DatOutDef, model)) {
    WarnBox(failed, caption);
    return false;
  }
  const size_t stride = static_cast<size_t>(plan.layout.RecordLength());
  bool ok = true;
  for (size_t i = 0; i < out_count && ok; ++i) ok = DatWrite(out, summed.substr(i * stride, stride));
  // DatClose stands first so that it runs even when a write has failed, and the temporary file is
  // cleared away.
  if (!DatClose(out) || !ok) {
    WarnBox(failed, caption);
    return false;
  }
  return true;
}

}  // namespace zorw
