/*
 * Builds the record files that KonvStavy, KonvObraty and KonvCis read back. WriteDosDemoData sets
 * up the rows as UTF-8 texts in the field order of each Def and passes them to WriteKvd, which
 * loads the Def, lays out each row with KvdRecord and writes the bytes from KvdFileBytes. The
 * field model behind DefModel() is shared state: KvdRecord uses whichever Def was read last, so
 * ReadDef must come before it.
 */
#include "stock/dos_demo_data.h"

#include <algorithm>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/organisation.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"
#include "stock/zor_proc.h"
#include "tables/def_file.h"

namespace zorw {

namespace {

// Must stay equal to the code page number dos_convert.cpp passes to KvdToTable, or accented texts
// come back garbled.
constexpr int kKamenicky = 3;

using Rows = std::vector<std::vector<std::string>>;

// The Kvd file of `rows` laid out by the Def `def` of the installation.
bool WriteKvd(const std::string& path, const std::string& def, const Rows& rows) {
  if (!ReadDef(DefSoubPath(def))) return false;
  std::vector<std::string> records;
  for (const auto& row : rows) {
    // The texts here are written in UTF-8; the records carry Windows-1250 before their recoding.
    std::vector<std::string> values;
    for (const std::string& v : row) values.push_back(Utf8ToCp1250Lossy(v));
    records.push_back(KvdRecord(values));
  }
  int length = 0;
  const DefInfo& model = DefModel();
  // Positions count from 1, so a field at 5 of width 3 ends at column 7. The furthest end is the
  // record length, whatever the field order.
  for (int n = 1; n <= model.FieldCount; ++n) length = std::max(length, model.Pos[n] + model.Width[n] - 1);
  return WriteFileAtomic(path, KvdFileBytes(records, length)) == 0;
}

}  // namespace

std::string KvdRecord(const std::vector<std::string>& values) {
  const DefInfo& def = DefModel();
  std::string record;
  for (int n = 1; n <= def.FieldCount && n <= static_cast<int>(values.size()); ++n) {
    // Growing the record only up to this field's end leaves skipped columns blank and lets fields
    // come in any order. Surplus values are ignored, and fields without a value are not written.
    const int end = def.Pos[n] + def.Width[n] - 1;
    if (static_cast<int>(record.size()) < end) record.resize(static_cast<size_t>(end), ' ');
    std::string value = values[n - 1];
    // Numbers are not recoded; a field with an empty type counts as text.
    if (def.TMS[n].empty() || def.TMS[n][0] != 'N') value = RecodeText(value, 1, kKamenicky);
    value = def.TMS[n].size() > 0 && (def.TMS[n][0] == 'N' || def.TMS[n][0] == 'L')
                ? PadLeft(value, def.Width[n])
                : PadRight(value, def.Width[n]);
    // The cut to the field width keeps an overlong value from lengthening the record and shifting
    // the fields after it.
    record.replace(static_cast<size_t>(def.Pos[n] - 1), static_cast<size_t>(def.Width[n]),
                   value.substr(0, static_cast<size_t>(def.Width[n])));
  }
  return record;
}

// The leading record is as long as the others, so data starts at offset record_length. The length
// is stored low byte first: 300 gives 0x2C, then 0x01. Records are cut or blank-padded to the
// exact length, since no separator divides them.
std::string KvdFileBytes(const std::vector<std::string>& records, int record_length) {
  std::string first(static_cast<size_t>(record_length), '\0');
  if (record_length >= 14) {
    first[12] = static_cast<char>(record_length & 0xFF);
    first[13] = static_cast<char>((record_length >> 8) & 0xFF);
  }
  std::string bytes = first;
  for (const std::string& r : records) {
    std::string record = r.substr(0, static_cast<size_t>(record_length));
    record.resize(static_cast<size_t>(record_length), ' ');
    bytes += record;
  }
  return bytes;
}

// `error` must not be null; it is set only on failure.
bool WriteDosDemoData(std::string* error) {
  const std::string dir = CurrentOrganisation().old_data_dir;
  if (dir.empty()) {
    *error = "V souboru ZorInic.TXT neni zadan adresar drivejsich dat !";
    return false;
  }
  MakeDirPath(dir + "\\PomSoub");
  // The first three digits of each code are its group, because the conversions derive the group
  // from them; the same groups are listed in `groups` below.
  const Rows materials{{"002000000004", "Vrut 4x50", "002", "KS"},
                       {"005000000004", "Tvárnice 4", "005", "KS"},
                       {"010000000001", "Ložisko 624", "010", "KS"}};
  Rows balances08, balances09;
  for (size_t i = 0; i < materials.size(); ++i) {
    const double quantity = 10.0 * static_cast<double>(i + 1);
    // A multiple of five times the rate 30.126, so the year 08 price 150.63 converts to exactly
    // 5.000. The same rows go into the 09 file, where they stay unconverted.
    const double price = 150.63 * static_cast<double>(i + 1);
    for (Rows* rows : {&balances08, &balances09}) {
      rows->push_back({"01", "11", "01", materials[i][0], materials[i][1], materials[i][2], materials[i][2],
                       FloatText(10, 2, price), materials[i][3], FloatText(14, 3, quantity),
                       FloatText(14, 2, quantity * price)});
    }
  }
  // The order matches the indexes KonvObraty reads: 8 date, 10 row number, 11 material code, 18
  // price, 20 quantity, 21 amount. For 5 pieces at 150,63 the amount is 753.15, which converts to
  // 25.00.
  const auto movement = [&](const std::string& date, const std::string& number,
                            const std::vector<std::string>& m, const std::string& quantity,
                            const std::string& price) {
    const double amount = TextToFloat(quantity) * TextToFloat(price);
    return std::vector<std::string>{"100",
                                    "01",
                                    "11",
                                    "01",
                                    "01",
                                    "11",
                                    "01",
                                    "Příjem ze skladu",
                                    date,
                                    number,
                                    "1",
                                    m[0],
                                    m[1],
                                    m[2],
                                    m[2],
                                    "",
                                    "",
                                    "",
                                    FloatText(10, 2, TextToFloat(price)),
                                    m[3],
                                    FloatText(14, 3, TextToFloat(quantity)),
                                    FloatText(14, 2, amount),
                                    "Žlutý štítek"};
  };
  Rows movements08{movement("080115", "00001", materials[0], "5", "150,63"),
                   movement("080116", "00002", materials[1], "2", "301,26")};
  // A row without a material code: the conversion leaves it out.
  movements08.push_back(movement("080117", "00003", {"", "Bez materialu", "", "KS"}, "1", "30,13"));
  // Year 09 is not below kFirstEuroYear, so the price 15.00 and amount 45.00 are kept.
  const Rows movements09{movement("090210", "00001", materials[2], "3", "15,00")};
  const Rows types{
      {"100", "Příjem"}, {"410", "Příjem převodem"}, {"510", "Výdej převodem"}, {"600", "Výdej"}};
  const Rows groups{{"002", "Spojovací materiál"}, {"005", "Stavebniny"}, {"010", "Ložiska"}};

  // The conversions build these same names from the period, and the year in the name decides
  // whether amounts are converted. The chain stops at the first failure, leaving files already
  // written in place.
  const bool ok = WriteKvd(dir + "\\ZorS0800.Dat", "DosZorS.Def", balances08) &&
                  WriteKvd(dir + "\\ZorS0900.Dat", "DosZorS.Def", balances09) &&
                  WriteKvd(dir + "\\Zor0801.Dat", "DosZorO.Def", movements08) &&
                  WriteKvd(dir + "\\Zor0902.Dat", "DosZorO.Def", movements09) &&
                  WriteKvd(dir + "\\PomSoub\\DP.Dat", "DosDP.Def", types) &&
                  WriteKvd(dir + "\\PomSoub\\Ms.Dat", "DosMS.Def", groups) &&
                  WriteKvd(dir + "\\PomSoub\\Mater.Dat", "DosMater.Def", materials);
  if (!ok) *error = "Data drivejsi verze se nepodarilo zapsat do adresare " + dir + " !";
  return ok;
}

}  // namespace zorw
