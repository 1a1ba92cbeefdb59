#include "stock/transfer_accounting.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/copies.h"
#include "common/messages.h"
#include "common/output_guard.h"
#include "common/text_helpers.h"
#include "common/text_lines.h"
#include "config/data_names.h"
#include "config/kvadra.h"
#include "config/local_paths.h"
#include "config/local_tree.h"
#include "config/organisation.h"
#include "config/period_state.h"
#include "config/period_text.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "stock/zor_proc.h"
#include "tables/cds_proc.h"
#include "tables/def_file.h"
#include "tables/record_arena.h"
#include "tables/sort_records.h"
#include "tables/table.h"
#include "tables/table_file.h"
#include "tables/table_layout.h"
#include "tables/table_record.h"
#include "tables/table_scan.h"

namespace zorw {

namespace {

struct AccountRule {
  std::string type, group, first, second;
};

// The first rule of each movement type and material group, found by both.
class AccountRules {
 public:
  explicit AccountRules(std::vector<AccountRule> rules) : rules_(std::move(rules)) {
    for (const AccountRule& rule : rules_) first_.try_emplace(Key(rule.type, rule.group), &rule);
  }
  const AccountRule* Find(std::string_view type, std::string_view group) const {
    const auto it = first_.find(Key(type, group));
    return it == first_.end() ? nullptr : it->second;
  }

 private:
  static std::string Key(std::string_view type, std::string_view group) {
    std::string key(type);
    key += '\0';
    key += group;
    return key;
  }
  std::vector<AccountRule> rules_;
  std::unordered_map<std::string, const AccountRule*> first_;
};

// The movement fields the transfer reads (1-based), and where each lies among them.
constexpr std::array<int, 13> kRead{1, 2, 3, 4, 5, 6, 7, 15, 16, 18, 19, 21, 25};
enum ReadField : size_t {
  kYear,
  kMonth,
  kCompany,
  kAdministration,
  kCentre,
  kDocument,
  kType,
  kMaterial,
  kName,
  kGroup,
  kCode1,
  kCode3,
  kAmount
};

std::vector<AccountRule> ReadAccountRules() {
  std::vector<AccountRule> rules;
  const std::string path = EnsureYearCodeList(UctoFileName());
  CdsTable table("Ucto");
  table.SetFileName(path);
  table.SetReadOnly(true);
  if (!table.Open()) return rules;
  if (table.FieldCount() >= 4) {
    for (table.First(); !table.Eof(); table.Next()) {
      rules.push_back({table.AsString(1), table.AsString(2), table.AsString(3), table.AsString(4)});
    }
  }
  table.Close();
  return rules;
}

bool AnalyticAccount(std::string_view account) {
  return !account.empty() && (account[0] == '5' || account[0] == '6');
}

// True when both names lead to one file: the same text up to case, two routes to one existing host
// file (device and inode), or one canonical host path for a file not yet there.
bool SameTransferFile(const std::string& a, const std::string& b) {
  if (UpperCz(a) == UpperCz(b) || SamePathText(AbsoluteSystemPath(a), AbsoluteSystemPath(b))) return true;
  const auto host_a = HostPath(a);
  const auto host_b = HostPath(b);
  if (!host_a || !host_b) return false;
  std::error_code ec;
  if (std::filesystem::exists(*host_a, ec) && std::filesystem::exists(*host_b, ec)) {
    return std::filesystem::equivalent(*host_a, *host_b, ec);
  }
  const auto canon_a = std::filesystem::weakly_canonical(*host_a, ec);
  if (ec) return false;
  const auto canon_b = std::filesystem::weakly_canonical(*host_b, ec);
  return !ec && canon_a == canon_b;
}

}  // namespace

bool TransferMonthValid(const std::string& text) {
  if (text.size() != 2) return false;
  for (char ch : text) {
    if (ch != ' ' && (ch < '0' || ch > '9')) return false;
  }
  return TextToInt(text) <= 12;
}

std::string BuildTransferFile() {
  CleanWorkDirs();
  const std::string movements = MovementFileName(CurrentPeriod().period);
  if (!FileFound(movements)) return "";
  if (!ReadDef(ZorODefPath())) EndProgram();
  // The movements are read whole, and only in the fields the lines take, before the transfer file is
  // written: a movement file that cannot be read leaves the transfer file as it was.
  std::vector<std::string_view> rows;
  RecordArena arena;
  {
    TableScan scan;
    if (!OpenTableScan(movements, scan) || !FieldsMatchDef(scan.Fields(), movements, ZorODefPath()))
      return "";
    std::vector<std::string_view> cells;
    std::string rec;
    rows.reserve(scan.RecordCountHint());
    if (scan.Start(std::vector<int>(kRead.begin(), kRead.end())) == TableFileStatus::Ok) {
      while (scan.Next(cells)) {
        rec.clear();
        for (const std::string_view c : cells) record::AppendCell(rec, c);
        rows.push_back(arena.Add(rec));
      }
    }
    if (!ScanFinished(movements, scan)) return "";
  }
  // The transfer table's layout, as a table made from its Def has it (the program ends without it).
  TCdsProc& engine = CdsProc();
  engine.ProcDef = TransferDefPath();
  CdsTable shape("ZorWork2");
  engine.MakeTableVirt(shape);
  const std::vector<FieldDef> fields = shape.Fields();
  const std::string index = shape.IndexFieldNames();
  shape.Close();
  const AccountRules rules(ReadAccountRules());

  // Two lines for each movement, made as the writer asks for them, in order.
  const std::string today = TodayText();
  const std::string zero = "           0,00";
  int batch = kTransferFirstBatch, line = 0;
  std::vector<std::string_view> f;
  const AccountRule* rule = nullptr;
  std::string ledger, batch_text, line_text, text;
  const std::string blank_account = "      ";
  const auto source = [&](size_t r, std::vector<std::string_view>& cells) {
    const int side = static_cast<int>(r % 2);
    if (side == 0) {
      SplitCells(rows[r / 2], static_cast<int>(kRead.size()), f);
      if (++line > kTransferBatchLines) {
        ++batch;
        line = 1;
      }
      rule = rules.Find(f[kType], f[kGroup]);
      ledger.assign(f[kCompany]).append(f[kAdministration]).append(f[kCentre]).append("5301");
      batch_text = IntTextZ(batch, 5);
      text.assign(f[kMaterial]).append(" - ").append(f[kName]);
      if (text.size() > 50) text.resize(50);
    } else {
      ++line;
    }
    line_text = IntTextZ(line, 4);
    const std::string_view account = rule == nullptr ? std::string_view(blank_account)
                                     : side == 0     ? rule->first
                                                     : rule->second;
    const bool analytic = AnalyticAccount(account);
    const std::array<std::string_view, 16> values{f[kYear],
                                                  f[kMonth],
                                                  ledger,
                                                  batch_text,
                                                  line_text,
                                                  f[kCompany],
                                                  f[kAdministration],
                                                  f[kCentre],
                                                  account,
                                                  analytic ? f[kCode1] : std::string_view(),
                                                  f[kDocument],
                                                  analytic ? f[kCode3] : std::string_view(),
                                                  side == 0 ? f[kAmount] : std::string_view(zero),
                                                  side == 0 ? std::string_view(zero) : f[kAmount],
                                                  today,
                                                  text};
    // Each value as a table made from the Def takes it: a text cut to its field, the rest empty.
    for (size_t n = 0; n < cells.size(); ++n) {
      const std::string_view v = n < values.size() ? values[n] : std::string_view();
      cells[n] = fields[n].kind == FieldKind::Text
                     ? v.substr(0, static_cast<size_t>(std::max(fields[n].size, 0)))
                     : v;
    }
  };
  // The work table, then its copy as the transfer file (a copy of which is the same file byte for
  // byte, as the copies the window offers are).
  if (!SaveTableCells(kTransferWork, fields, index, 2 * rows.size(), source)) return "";
  const std::string transfer = TransferFileName();
  MakeDirPath(DirPart(transfer));
  if (CopyOneFile(kTransferWork, transfer, true) != kCopyOk) return "";
  return transfer;
}

std::string TransferDefPath() {
  const std::string def = DefSoubPath(kTransferDef);
  return FileExistsQuiet(def) ? def : DefSoubPath(kTransferDefBefore);
}

void ShowTransferFile() {
  SetCurrentDir(SharedPath("\\QZorW"));
  RebaseKvdFile(SharedPath("\\QZorW\\KvdSoub\\Zor_Uct.Kvd"));
  // The list names the transfer table without its period and unit, and an older installation's
  // list its former Def: the browser gets the file just built and the Def it was built from.
  if (const std::optional<std::string> list = ReadWholeFile(kRebasedKvd)) {
    std::string out;
    for (std::string line : SplitTextLines(*list)) {
      const std::string upper = UpperCz(Trim(line));
      const auto ends = [&upper](const std::string& tail) {
        return upper.size() >= tail.size() &&
               upper.compare(upper.size() - tail.size(), tail.size(), tail) == 0;
      };
      if (ends("ZORWUCTPR.CDS")) {
        line = TransferFileName();
      } else if (ends("\\" + UpperCz(kTransferDef)) || ends("\\" + UpperCz(kTransferDefBefore))) {
        line = TransferDefPath();
      }
      out += line + "\r\n";
    }
    WriteFileAtomic(kRebasedKvd, out, false);
  }
  RunProgram(ProgramDir() + "\\Kvadra.Exe", kRebasedKvd, false);
  Pause(1000);
}

std::string Vytvor() {
  const std::string transfer = BuildTransferFile();
  if (transfer.empty()) return "";
  ShowTransferFile();
  return transfer;
}

std::string TransferMonthOnShow() {
  LoadPeriod();
  ReadInitFile();
  return CurrentPeriod().month;
}

std::string TransferCopyMask() {
  return CompactPeriod(CurrentPeriod().period) + "*.Cds";
}

std::string TransferDir() {
  return SharedPath("\\QZorW\\Prevody");
}

bool Disketa() {
  const std::string transfer = TransferFileName();
  if (!AskYesNo("Ulozit soubor na disketu ?", "Soubor:  " + transfer)) return false;
  if (!FileFound(transfer)) return false;
  if (!SetCurrentDir("A:\\")) {
    WarnBox("Disketova jednotka neni pripojena !");
    return false;
  }
  SetCurrentDir(SharedPath("\\QZorW"));
  if (static_cast<double>(FileSizeOf(transfer)) > 0.9 * static_cast<double>(DiskFreeBytes('A'))) {
    WarnBox("Nedostatecna kapacita diskety !");
    return false;
  }
  return CopyOneFile(transfer, "A:\\" + NamePart(transfer), false) == kCopyOk;
}

bool Kopirovat(const std::string& target) {
  const std::string transfer = TransferFileName();
  if (!FileFound(transfer)) return false;
  if (SameTransferFile(target, transfer)) {
    WarnBox("Vstupni a vystupni soubor se rovnaji !", transfer + ",  " + target);
    return false;
  }
  if (!OutputsAllowed({target}, {})) return false;
  return CopyOneFile(transfer, target, false) == kCopyOk;
}

}  // namespace zorw
