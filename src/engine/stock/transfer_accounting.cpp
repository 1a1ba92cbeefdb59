#include "stock/transfer_accounting.h"

#include <filesystem>
#include <optional>
#include <system_error>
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
#include "tables/def_file.h"
#include "tables/table.h"
#include "tables/table_layout.h"

namespace zorw {

namespace {

struct AccountRule {
  std::string type, group, first, second;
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

bool AnalyticAccount(const std::string& account) {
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
  CdsTable source("ZorO");
  source.SetFileName(movements);
  source.SetReadOnly(true);
  if (!source.Open() || !TableMatchesDef(source, ZorODefPath())) return "";
  ZorProc().MakeCdsFile(kTransferWork, TransferDefPath());
  CdsTable target("ZorWork2");
  target.SetFileName(kTransferWork);
  if (!target.Open()) return "";
  const std::vector<AccountRule> rules = ReadAccountRules();

  const std::string today = TodayText();
  const std::string zero = "           0,00";
  int batch = kTransferFirstBatch, line = 0;
  const auto field = [&](int zero_based) { return source.AsString(zero_based + 1); };
  for (source.First(); !source.Eof(); source.Next()) {
    if (++line > kTransferBatchLines) {
      ++batch;
      line = 1;
    }
    std::string first = "      ", second = "      ";
    for (const AccountRule& rule : rules) {
      if (rule.type == field(6) && rule.group == field(17)) {
        first = rule.first;
        second = rule.second;
        break;
      }
    }
    const std::string text = (field(14) + " - " + field(15)).substr(0, 50);
    for (int side = 0; side < 2; ++side) {
      if (side == 1) ++line;
      const std::string& account = side == 0 ? first : second;
      const bool analytic = AnalyticAccount(account);
      const std::vector<std::string> values{field(0),
                                            field(1),
                                            field(2) + field(3) + field(4) + "5301",
                                            IntTextZ(batch, 5),
                                            IntTextZ(line, 4),
                                            field(2),
                                            field(3),
                                            field(4),
                                            account,
                                            analytic ? field(18) : "",
                                            field(5),
                                            analytic ? field(20) : "",
                                            side == 0 ? field(24) : zero,
                                            side == 0 ? zero : field(24),
                                            today,
                                            text};
      target.Append();
      for (size_t n = 0; n < values.size() && static_cast<int>(n) < target.FieldCount(); ++n) {
        target.SetString(static_cast<int>(n) + 1, values[n]);
      }
      target.Post();
    }
  }
  source.Close();
  if (!target.Close()) return "";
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
