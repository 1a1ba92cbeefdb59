/*
 * Converts between tables, record files laid out by a Def and Kvd files, and rewrites texts with
 * control bytes turned into spaces. A conversion takes its file names from the parameter block,
 * refuses an output that is also an input, finds or opens its source and then makes the target.
 * Records pass one by one through a string buffer, where they are put together from fields or cut
 * into them. Both conversions into a table work in the block's Table3, and reading ProcDef refills
 * the block's field model on the way.
 */
#include "tables/convert_files.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "common/copies.h"
#include "common/decimal.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/file_system.h"
#include "tables/def_file.h"
#include "tables/sum_core.h"

namespace zorw {

namespace {

// KvdRecLen takes the record length from the last two of these bytes, and the zero test in
// KvdToTable passes over as many bytes at the start of a record.
constexpr int kKvdHeader = 14;

// An output that is the same file as one of the inputs (under any spelling or route) would be
// replaced before it is read: refused with the copy's message, nothing touched.
bool OutputsApart(std::initializer_list<const std::string*> outputs,
                  std::initializer_list<const std::string*> inputs) {
  for (const std::string* out : outputs) {
    // An empty name stands for an output that is not written, such as ProcDef2, so it cannot clash
    // with an input.
    if (out->empty()) continue;
    for (const std::string* in : inputs) {
      if (in->empty() || !SameFile(*in, *out)) continue;
      WarnBox("Vstupni soubor:   " + *in + "\rVystupni soubor:  " + *out + "\r\rSoubory se rovnaji !");
      return false;
    }
  }
  return true;
}

// A created table (MakeTableX leaves it closed and bound to ProcCds) made active and empty for
// appending; Close() then writes it.
void StartTable(CdsTable& t) {
  t.SetReadOnly(false);
  t.CreateDataSet();
}

}  // namespace

void AppendDatSlice(std::string_view value, int width, std::string& out) {
  const size_t w = static_cast<size_t>(std::max(width, 0));
  const size_t take = std::min(value.size(), w);
  const size_t from = out.size();
  out.append(value.data(), take);
  out.append(w - take, ' ');
  // Starts at the old end of `out`, so slices appended earlier stay as they are. With width 5 the
  // value "ab", tab, "c" is appended as "ab c" and one more space.
  for (size_t i = from; i < out.size(); ++i) {
    // Without the unsigned cast the Windows-1250 letters above 127 could count as negative and
    // turn into spaces.
    if (static_cast<unsigned char>(out[i]) < 32) out[i] = ' ';
  }
}

bool CheckTableForDat(TCdsProc& proc, const std::vector<FieldDef>& fields, DatFile& dat, bool create) {
  const int count = static_cast<int>(fields.size());
  for (const FieldDef& fd : fields) {
    if (fd.kind != FieldKind::Text) {
      InfoBox("Konverzi nelze provest !", "Soubor:  " + proc.ProcCds);
      return false;
    }
  }
  bool made;
  if (create) {
    made = DatCreate(dat, proc.ProcKonv, proc.ProcDef, proc.Model());
  } else {
    // Must come before DatLoadDef, which compares the size of ProcKonv with the record length: a
    // missing file counts as 0 bytes and passes, while an old one of another length would be
    // refused.
    DeleteFileQuiet(proc.ProcKonv);
    made = DatLoadDef(dat, proc.ProcKonv, proc.ProcDef, proc.Model());
  }
  if (!made) {
    InfoBox("Nelze zalozit novy soubor !", "Soubor:  " + proc.ProcKonv);
    return false;
  }
  // DatCreate and DatLoadDef have both read ProcDef into this model, so from here it describes the
  // layout wanted for the Dat file.
  const DefInfo& def = proc.Model();
  if (count != def.FieldCount) {
    InfoBox(proc.ProcCds + ":" + IntText(count, 6) + "\r" + proc.ProcDef + ":" + IntText(def.FieldCount, 6) +
            "\r\r" + "Pocet slov vety souboru se nerovna poctu slov vypoctenych");
    if (create) DatClose(dat);
    return false;
  }
  int measure = 0;
  for (const FieldDef& fd : fields) measure += FieldMeasure(fd);
  if (measure != def.RecLen) {
    InfoBox(proc.ProcCds + "\r\r" + proc.ProcDef + "\r\r" + "Delka vety souboru se nerovna delce vypoctene");
    if (create) DatClose(dat);
    return false;
  }
  return true;
}

bool TableToDat(TCdsProc& proc) {
  if (!OutputsApart({&proc.ProcKonv}, {&proc.ProcCds, &proc.ProcDef})) return false;
  CdsTable t("KonvTable");
  t.SetFileName(proc.ProcCds);
  t.SetReadOnly(true);
  if (!t.Open()) return false;
  DatFile dat;
  if (!CheckTableForDat(proc, t.Fields(), dat, true)) return false;
  std::string record;
  bool ok = true;
  for (t.First(); !t.Eof() && ok; t.Next()) {
    record.assign(static_cast<size_t>(dat.RecLen), ' ');
    // CheckTableForDat has made sure that the table has as many fields as the Def, so n is a valid
    // field number on both sides.
    for (int n = 1; n <= dat.PSl; ++n) DatPutField(dat, std::string(t.TextView(n)), n, record);
    ok = DatWrite(dat, record);
  }
  // DatClose stands first so that it runs after a failed write too; it then removes the temporary
  // file instead of renaming it.
  return DatClose(dat) && ok;
}

bool DatToTable(TCdsProc& proc) {
  if (!OutputsApart({&proc.ProcCds, &proc.ProcDef2}, {&proc.ProcKonv, &proc.ProcDef})) return false;
  // The Dat file is opened before the table is made, so an unreadable input leaves the output as it was.
  DatFile dat;
  if (!DatOpen(dat, proc.ProcKonv, proc.ProcDef, 0, proc.Model())) return false;
  CdsTable& t = proc.Table3;
  t.Close();
  proc.MakeTableX(t);
  StartTable(t);
  std::string buffer;
  const int fields = std::min(dat.PSl, t.FieldCount());
  // Ends at the first read that does not give a full record.
  while (DatRead(dat, buffer)) {
    t.Append();
    for (int n = 1; n <= fields; ++n) t.SetString(n, DatGetField(dat, n, buffer));
    t.Post();
  }
  DatClose(dat);
  return t.Close();
}

int KvdRecLen(const std::string& name) {
  BinaryFile f;
  if (f.OpenRead(name) != kErrNone || f.Size() <= 13) return 0;
  unsigned char head[kKvdHeader] = {};
  if (f.Read(head, kKvdHeader) != kKvdHeader) return 0;
  // The low byte comes first: bytes 44 and 1 give 44 + 256 = 300. The result lies between 0 and
  // 65535, so the caller has to check it against kMaxRecLen.
  return head[12] | (head[13] << 8);
}

bool KvdToTable(TCdsProc& proc, int konv) {
  if (!OutputsApart({&proc.ProcCds, &proc.ProcDef2}, {&proc.ProcKonv, &proc.ProcDef})) return false;
  // A missing input leaves the output as it was.
  if (!FileFound(proc.ProcKonv)) return false;
  CdsTable& t = proc.Table3;
  t.Close();
  proc.MakeTableX(t);
  const int rec_len = KvdRecLen(proc.ProcKonv);
  DefInfo& def = proc.Model();
  // Has to follow MakeTableX, which reads ProcDef into the same model and would put the Def's own
  // length back.
  def.RecLen = rec_len;
  if (rec_len > kMaxRecLen) {
    WarnBox("Veta obsahuje vice nez 5000 znaku !", "Soubor nelze pouzit pro dalsi operace");
    return false;
  }
  std::optional<std::string> data;
  if (rec_len > 0) {
    int error = 0;
    data = ReadWholeFile(proc.ProcKonv, &error);
    if (!data) {
      WarnBox("Chyba:" + IntText(error, 5) + "\r\r" + proc.ProcKonv);
      return false;
    }
  }
  StartTable(t);
  const size_t len = static_cast<size_t>(rec_len);
  const int fields = std::min(def.FieldCount, t.FieldCount());
  // The file must be longer than one record; at exactly one record length the table stays empty.
  // `data` is set just for a record length above 0, so the loop below moves forward.
  if (data && data->size() > len) {
    std::string record;
    std::string slice;
    // With records of 100 bytes, a file of 250 gives the records at 0 and 100, and the last 50
    // bytes are left out.
    for (size_t at = 0; at + len <= data->size(); at += len) {
      record.assign(*data, at, len);
      // A record with nothing but zero bytes after its first 14 is skipped. For records of 14
      // bytes or fewer the range is empty, all_of is true and no row is added.
      if (std::all_of(record.begin() + std::min<size_t>(kKvdHeader, len), record.end(),
                      [](char c) { return c == '\0'; })) {
        continue;
      }
      // Must follow the zero test, since it turns zero bytes into spaces and an empty record could
      // no longer be told from a blank one.
      for (char& c : record) {
        if (static_cast<unsigned char>(c) < 32) c = ' ';
      }
      t.Append();
      for (int n = 1; n <= fields; ++n) {
        const size_t start = static_cast<size_t>(def.Pos[static_cast<size_t>(n)] - 1);
        const size_t width = static_cast<size_t>(def.Width[static_cast<size_t>(n)]);
        // Bytes of a field beyond the record read as spaces.
        slice = start < len ? record.substr(start, width) : "";
        slice.resize(width, ' ');
        const std::string& code = def.TMS[static_cast<size_t>(n)];
        if (IsNumberCode(code)) {
          const int decimals = CodeDecimals(code);
          t.SetString(n, DecimalText(ReadStoredDecimal(slice), decimals == 0 ? 13 : 15, decimals));
        } else {
          t.SetString(n, RecodeText(slice, konv, 1));
        }
      }
      t.Post();
    }
  }
  return t.Close();
}

bool CleanTextFile(const std::string& from, const std::string& to) {
  int error = 0;
  std::optional<std::string> text = ReadWholeFile(from, &error);
  if (text) {
    // Line feed, form feed and carriage return stay, so lines and pages are kept. Each replaced
    // byte becomes one space, a tab too, so the length and the columns do not change.
    for (char& c : *text) {
      const unsigned char b = static_cast<unsigned char>(c);
      if (b < 32 && b != 10 && b != 12 && b != 13) c = ' ';
    }
    // A failed write falls through to the same warning as a failed read.
    if (WriteFileAtomic(to, *text, false) == kErrNone) return true;
  }
  WarnBox("Vstupni soubor:    " + from + "\r" + "Vystupni soubor:  " + to + "\r\r" +
          "Normalizace se nepodarila !");
  return false;
}

void TCdsProc::KonvDatCds() {
  DatToTable(*this);
}

void TCdsProc::KonvCdsDat() {
  TableToDat(*this);
}

void TCdsProc::KonvKvdCds(int Konv) {
  KvdToTable(*this, Konv);
}

}  // namespace zorw
