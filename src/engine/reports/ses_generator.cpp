/*
 * Turns a table and its Def into a paged fixed-pitch text with subtotals by key level, a grand
 * total and page headings. GenerSes reads the Def, reduces the table if asked, loads the page
 * texts and checks the table against the Def before Generator takes over. ScanPrinted must run
 * before Run, because headings, labels, sums and the work Def depend on the columns it picks. Run
 * gathers the sums and sends body lines through WriteLine, which opens pages by a line counter.
 * The text collects in memory and reaches the report file through a work file.
 */
#include "reports/ses_generator.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "common/decimal.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/file_system.h"
#include "reports/page_text.h"
#include "tables/cds_proc.h"
#include "tables/def_file.h"
#include "tables/sum_request.h"
#include "tables/table.h"

namespace zorw {
namespace {

constexpr int kMaxCell = 50;
// A number counts as printed (a column shown, a total line kept) above 0.00005 in absolute value.
bool AboveNonZero(const Decimal& d) {
  return Compare(d.Negative() ? -d : d, Decimal{5, 5}) > 0;
}
// Loaded into the line counter to force a page: the next WriteLine makes it 201, past a limit such
// as 60, and the value still fits in eight bits.
constexpr int kPageBreakCounter = 200;
// Higher than an 8-bit counter can reach, so with this limit no further page starts.
constexpr int kNoMorePages = 999999999;

// A column of the table as the Def describes it.
struct Column {
  int width = 0;
  std::string heading;  // TNS2: padded to the width + 1
  std::string type;     // TMS
  std::string def_line;
  bool numeric = false;
  int decimals = 0;
  bool printable = false;
};

bool Yes(const std::string& flag) {
  return flag == "A";
}

std::string CellText(const CdsTable& table, int n) {
  const FieldKind kind = table.Field(n).kind;
  if (kind == FieldKind::Text || kind == FieldKind::Memo) return std::string(table.TextView(n));
  return table.AsString(n);
}

// Lays `label` over the start of `line`, replacing the characters under it.
void Overlay(std::string& line, const std::string& label) {
  line.replace(0, std::min(label.size(), line.size()), label);
}

// Takes off the two-blank gap after the last column; a line shorter than two characters becomes
// empty.
void DropLastTwo(std::string& line) {
  line.resize(line.size() >= 2 ? line.size() - 2 : 0);
}

std::string CountMismatch(const std::string& table, int table_value, const std::string& def, int def_value,
                          const char* text) {
  return ShownPath(table) + ":" + IntText(table_value, 6) + "\r" + ShownPath(def) + ":" +
         IntText(def_value, 6) + "\r\r" + text;
}

// Holds references to the settings, table, results and right-hand lines, so these must outlive it.
// Level k belongs to column k, and row 0 of the sums is the grand total.
class Generator {
 public:
  Generator(const ReportSettings& s, CdsTable& table, std::vector<Column> columns, int deepest, bool XSt,
            int XNumRow, ReportResults& r, const std::vector<std::string>& right)
      : s_(s),
        table_(table),
        cols_(std::move(columns)),
        n_(static_cast<int>(cols_.size()) - 1),
        deepest_(deepest),
        xst_(XSt),
        rows_(XNumRow),
        r_(r),
        right_(right),
        sums_(static_cast<size_t>(deepest + 1), std::vector<Decimal>(static_cast<size_t>(n_ + 1))) {}

  // With all columns wanted no record is read. Otherwise a full pass marks a column at its first
  // non-blank text or first number above the threshold.
  void ScanPrinted() {
    r_.printed.assign(static_cast<size_t>(n_ + 1), false);
    for (int j = 1; j <= n_; ++j) r_.printed[j] = cols_[j].printable && s_.all_columns;
    if (s_.all_columns) return;
    const int count = table_.RecordCount();
    int pos = 0;
    for (table_.First(); !table_.Eof(); table_.Next()) {
      Progress(++pos, count);
      for (int j = 1; j <= n_; ++j) {
        if (r_.printed[j] || !cols_[j].printable) continue;
        const std::string text = CellText(table_, j);
        r_.printed[j] = cols_[j].numeric ? AboveNonZero(ReadStoredDecimal(text)) : !IsBlank(text);
      }
    }
  }

  void Run() {
    // Key lengths of the levels.
    key_len_.assign(static_cast<size_t>(deepest_ + 1), 0);
    // Each length covers the columns of all levels up to k: widths 3 and 2 give 0, 3, 5, so a
    // change at level 1 also counts as a change at level 2.
    for (int k = 1; k <= deepest_; ++k) key_len_[k] = key_len_[k - 1] + cols_[k].width;
    BuildHeading();

    std::string previous;
    const int count = table_.RecordCount();
    int pos = 0;
    for (table_.First(); !table_.Eof(); table_.Next()) {
      Progress(++pos, count);
      std::vector<std::string> texts(static_cast<size_t>(n_ + 1));
      for (int j = 1; j <= n_; ++j) texts[j] = CellText(table_, j);
      std::string key;
      for (int k = 1; k <= deepest_; ++k) key += PadRight(texts[k], cols_[k].width).substr(0, cols_[k].width);
      // The first record is compared with itself, so no subtotal or break comes before it.
      if (previous.empty()) previous = key;
      // Groups close from the deepest level outward, before this record is added, so a subtotal
      // covers just the group that ended.
      for (int w = deepest_; w >= 1; --w) {
        const bool changed = key.compare(0, key_len_[w], previous, 0, key_len_[w]) != 0;
        if (!changed) continue;
        const CdsScrTTab0& level = s_.levels[w];
        if (Yes(level.Sum)) {
          bool nonzero = false;
          // Taken even when the level's own column is not printed, because SumLine also clears the
          // sums for the next group.
          std::string line = SumLine(w, &nonzero);
          if (r_.printed[w]) {
            Overlay(line, Label(w));
            if (nonzero) WriteLine(line);
            if (!Yes(level.Str)) WriteLine("");
          }
        }
        if (Yes(level.Str)) counter_ = kPageBreakCounter;
        // With a page break pending the empty line is left out, as it would become the first body
        // line of the new page.
        if (Yes(level.Rad) && counter_ != kPageBreakCounter) WriteLine("");
      }
      previous = key;

      // These marks affect only the sums; the record's line is written in any case. A '^' in any
      // cell, printed or not, keeps the record out of the sums, while a 0xFF byte or a filter miss
      // makes it add zero.
      bool excluded = false, passes = true;
      for (int j = 1; j <= n_; ++j) {
        if (texts[j].find('^') != std::string::npos) excluded = true;
        if (texts[j].find('\xFF') != std::string::npos) passes = false;
      }
      if (s_.filter_column != 0) {
        const bool in_range = s_.filter_column >= 1 && s_.filter_column <= n_;
        const std::string filter_value = in_range ? texts[s_.filter_column] : std::string();
        if (filter_value.find(s_.filter_text) == std::string::npos) passes = false;
      }
      std::string line;
      for (int j = 1; j <= n_; ++j) {
        if (cols_[j].numeric && !excluded) {
          const Decimal value = passes ? ReadStoredDecimal(texts[j]) : Decimal{};
          // The value goes into every level's row, so clearing one level's subtotal leaves the
          // wider ones intact.
          for (int k = 0; k <= deepest_; ++k) sums_[k][j] = sums_[k][j] + value;
        }
        if (r_.printed[j]) line += PadRight(texts[j], cols_[j].width).substr(0, kMaxCell) + "  ";
      }
      DropLastTwo(line);
      WriteLine(line);
    }

    // No key change follows the last record, so the open groups are closed here. Unlike above, the
    // empty line is written only with a nonzero subtotal, and no page break is set.
    for (int w = deepest_; w >= 1; --w) {
      if (!Yes(s_.levels[w].Sum)) continue;
      bool nonzero = false;
      std::string line = SumLine(w, &nonzero);
      if (r_.printed[w]) {
        Overlay(line, Label(w));
        if (nonzero) {
          WriteLine(line);
          WriteLine("");
        }
      }
    }
    if (s_.total_line) {
      bool nonzero = false;
      std::string line = SumLine(0, &nonzero);
      if (!IsBlank(line)) {
        WriteLine("");
        // The label is laid only over blanks: over a leading amount it would show another number.
        if (IsBlank(line.substr(0, 6))) Overlay(line, kTotalLabel);
        WriteLine(line);
      }
    }
    // StartPage writes the bottom lines of the page it leaves, so the last page gets its own here.
    for (const std::string& bottom : r_.bottom_lines) Raw(bottom);
  }

  const std::string& text() const { return out_; }

 private:
  void Progress(int pos, int count) {
    // Multiplied in 64 bits, since 32 would overflow from record 21,474,837 on; record 30 of 120
    // reports 25.
    if (s_.progress && count > 0) s_.progress(static_cast<int>(int64_t{pos} * 100 / count));
  }

  void Raw(const std::string& line) {
    out_ += line;
    out_ += "\r\n";
  }

  void BuildHeading() {
    heading_.clear();
    for (int j = 1; j <= n_; ++j) {
      if (!r_.printed[j]) continue;
      const Column& c = cols_[j];
      if (c.numeric) {
        // Trailing blanks move to the front to right-align the heading: at width 5, "Kc   "
        // becomes "   Kc".
        const std::string head = c.heading.substr(0, static_cast<size_t>(c.width));
        const std::string trimmed = TrimRight(head);
        heading_ += Spaces(static_cast<int>(head.size() - trimmed.size())) + trimmed + "  ";
      } else {
        // The heading is already padded to the width + 1, so one more blank completes the
        // two-blank gap.
        heading_ += c.heading.substr(0, static_cast<size_t>(c.width) + 1) + " ";
      }
    }
    DropLastTwo(heading_);
    // The first right-hand line extends the heading, and with it the report width; WriteLine adds
    // the second to body lines.
    if (right_.size() >= 2) heading_ += right_[0];
  }

  // The subtotal (w >= 1) or grand total (w = 0) line without its label; row w of the printed
  // numeric columns is cleared as it is taken.
  std::string SumLine(int w, bool* nonzero) {
    std::string line;
    for (int j = 1; j <= n_; ++j) {
      if (!r_.printed[j]) continue;
      const Column& c = cols_[j];
      if (c.numeric) {
        const Decimal sum = sums_[w][j];
        if (AboveNonZero(sum)) *nonzero = true;
        // Row 0 is left as it is; a level's row starts again from zero for the next group.
        if (w > 0) sums_[w][j] = Decimal{};
        line += DecimalText(sum, c.width, c.decimals) + "  ";
      } else {
        line += Spaces(std::min(c.width + 2, kMaxCell + 2));
      }
    }
    DropLastTwo(line);
    return line;
  }

  // Builds a prefix as long as the printed columns before w, so the heading text starts under its
  // own column. Printed widths 3 and 4 give v = 5 + 6 = 11: "S ", eight asterisks and a blank.
  // With no printed column before it there is no prefix.
  std::string Label(int w) const {
    int v = 0;
    for (int j = 1; j < w; ++j) {
      if (r_.printed[j]) v += cols_[j].width + 2;
    }
    std::string label;
    if (v == 1) label = " ";
    if (v >= 2)
      label = "S " + std::string(static_cast<size_t>(std::max(v - 3, 0)), '*') + (v >= 3 ? " " : "");
    return label + cols_[w].heading.substr(0, static_cast<size_t>(cols_[w].width) + 1);
  }

  // The line writer: starts a page when the 8-bit line counter passes the lines per page.
  void WriteLine(std::string line) {
    // Counted before writing, so the line that passes the limit becomes the first body line of the
    // new page: at 60 lines per page, count 60 still fits and 61 does not.
    counter_ = static_cast<uint8_t>(counter_ + 1);
    if (counter_ > rows_) StartPage();
    // Lines under three characters, and those starting with "S " or the total label, get no
    // right-hand text.
    if (right_.size() >= 2 && line.size() >= 3 && line.compare(0, 2, "S ") != 0 &&
        line.compare(0, 6, kTotalLabel) != 0) {
      line += right_[1];
    }
    Raw(line);
  }

  void StartPage() {
    const int top = static_cast<int>(r_.top_lines.size());
    const int bottom = static_cast<int>(r_.bottom_lines.size());
    // With paging on, the 7 is matched by the break line, header, blank, column heading, two
    // blanks and the body line that opened the page. Bottom lines are reserved in advance: 2 top
    // and 1 bottom line start the count at 10.
    counter_ = static_cast<uint8_t>(top + 7 + bottom);
    if (page_started_) {
      for (const std::string& b : r_.bottom_lines) Raw(b);
      Raw("\f");
    } else {
      // Stands where later pages have the form feed line, so the first page has the same number of
      // lines.
      Raw("");
    }
    page_started_ = true;
    ++r_.pages;
    std::string header = s_.header1;
    if (s_.date_time) header += "    " + TodayText() + "  " + NowText();
    // The page number part takes 6 + 5 characters, so a header that fits ends flush with the
    // column heading: at heading width 80 it is padded to 69.
    header = PadRight(header, static_cast<int>(heading_.size()) - 11) + "  STR:" + IntText(r_.pages, 5);
    if (xst_) {
      Raw(header);
      Raw("");
    }
    if (!s_.header2.empty()) {
      Raw(s_.header2);
      Raw("");
      counter_ = static_cast<uint8_t>(counter_ + 2);
    }
    for (const std::string& t : r_.top_lines) Raw(t);
    Raw(heading_);
    Raw("");
    Raw("");
    r_.report_width = static_cast<int>(heading_.size());
    // Without paging the headings are written once and the limit moves out of the counter's reach.
    if (!xst_) rows_ = kNoMorePages;
  }

  const ReportSettings& s_;
  CdsTable& table_;
  // n_ is computed from cols_, and sums_ from n_, so these members must stay declared in this
  // order.
  std::vector<Column> cols_;  // [1..n]
  int n_;
  int deepest_;
  bool xst_;
  int rows_;
  ReportResults& r_;
  const std::vector<std::string>& right_;
  std::vector<std::vector<Decimal>> sums_;  // [level 0..deepest][column 1..n]
  std::vector<int> key_len_;
  std::string heading_;
  std::string out_;
  int counter_ = kPageBreakCounter;
  bool page_started_ = false;
};

// Element 0 is unused so that indexes match the field numbers. Type "N2" gives a numeric column
// with 2 decimals, and "N" without a digit gives 0.
std::vector<Column> ColumnsOf(const DefInfo& d) {
  std::vector<Column> cols(static_cast<size_t>(d.FieldCount + 1));
  for (int n = 1; n <= d.FieldCount; ++n) {
    Column& c = cols[n];
    c.width = std::max(d.Width[n], 0);
    c.heading = d.TNS2[n];
    c.type = d.TMS[n];
    c.def_line = d.Lines[d.FieldLine[n]];
    c.numeric = !c.type.empty() && c.type[0] == 'N';
    c.decimals =
        (c.numeric && c.type.size() >= 2 && c.type[1] >= '0' && c.type[1] <= '9') ? c.type[1] - '0' : 0;
    c.printable = c.type != "ME";
  }
  return cols;
}

bool WriteWorkFile(const std::string& path, const std::string& content) {
  const int code = WriteFileAtomic(path, content, false);
  if (code == 0) return true;
  WarnBox("Chyba" + IntText(code, 5) + " -Soubor nelze vytvorit !\rSoubor:  " + ShownPath(path));
  return false;
}

}  // namespace

// Searches downward, so flags at levels 3 and 7 give 7; unflagged levels below still form part of
// the key.
int DeepestLevel(const std::array<CdsScrTTab0, kMaxLevels + 1>& levels) {
  for (int k = kMaxLevels; k >= 1; --k) {
    if (Yes(levels[k].Sum) || Yes(levels[k].Str) || Yes(levels[k].Rad)) return k;
  }
  return 0;
}

bool GenerSes(const ReportSettings& settings, bool XSt, int XNumRow, const std::string& JmSP,
              const std::string& JmSR, const std::string& JmSZ, ReportResults* results) {
  ReportResults local;
  ReportResults& r = results ? *results : local;
  // Cleared before anything can fail, so the caller is not left with the results of an earlier
  // report.
  r = ReportResults{};

  // 1. The Def and the table (reduced to the chosen columns when a reduction list is set).
  // The Def is held here and the reduction is a request of its own, so that a report leaves the
  // shared field model and parameter block as it found them.
  std::optional<DefInfo> def = ReadDefInfo(settings.def_file);
  if (!def) return false;
  CdsTable source("Table1");
  CdsTable reduced("Table2");
  CdsTable* table = &source;
  int deepest = settings.deepest_level;
  std::string def_name = settings.def_file;
  source.SetFileName(settings.table_file);
  source.SetReadOnly(true);
  if (!source.Open()) return false;
  if (!settings.reduction.empty()) {
    SumRequest reduction;
    reduction.in = settings.table_file;
    reduction.in_def = settings.def_file;
    reduction.out_def = kReportReducedDef;
    const size_t words = std::min<size_t>(settings.reduction.size(), kMaxLevels);
    reduction.words.assign(settings.reduction.begin(),
                           settings.reduction.begin() + static_cast<std::ptrdiff_t>(words));
    ReduceTableVirt(reduction, source, reduced);
    source.Close();
    if (!reduced.Active()) return false;
    def = ReadDefInfo(kReportReducedDef);
    if (!def) {
      reduced.Close();
      return false;
    }
    // Later steps, level numbers included, refer to the columns of the reduced table.
    table = &reduced;
    def_name = kReportReducedDef;
    deepest = DeepestLevel(settings.levels);
  }
  std::vector<Column> columns = ColumnsOf(*def);
  const int n = static_cast<int>(columns.size()) - 1;

  // 2-3. Headers come with the settings; the three text files.
  const std::vector<PageTextLine> top = LoadPageTextFile(JmSP, settings.period);
  const std::vector<std::string> right = LoadRightHandFile(JmSR);
  const std::vector<PageTextLine> bottom = LoadPageTextFile(JmSZ, settings.period);
  for (const PageTextLine& t : top) {
    r.top_lines.push_back(t.text);
    r.top_ram.push_back(t.font);
    r.top_ima.push_back(t.font);
  }
  for (const PageTextLine& b : bottom) {
    r.bottom_lines.push_back(b.text);
    r.bottom_ram.push_back(b.font);
    r.bottom_ima.push_back(b.font);
  }
  r.top_count = static_cast<int>(top.size());
  r.bottom_count = static_cast<int>(bottom.size());
  r.right_width = RightHandWidth(right);

  // 4. The table must match its Def.
  const auto close_table = [&] {
    if (table == &reduced) {
      reduced.Close();
    } else {
      source.Close();
    }
  };
  // Columns are read by their number in the Def, so a differing count would pair cells with the
  // wrong descriptions.
  if (table->FieldCount() != n) {
    WarnBox(CountMismatch(settings.table_file, table->FieldCount(), def_name, n,
                          "Skutecny pocet slov vety se nerovna poctu slov vypocitanemu !"));
    close_table();
    return false;
  }
  // The record length is compared only for a Def without memo fields.
  if (!def->HasMemo) {
    int measure = 0;
    for (const FieldDef& f : table->Fields()) measure += FieldMeasure(f);
    if (measure != def->RecLen) {
      WarnBox(CountMismatch(settings.table_file, measure, def_name, def->RecLen,
                            "Skutecna delka vety se nerovna delce vety vypoctene !"));
      close_table();
      return false;
    }
  }

  // 5-11. Printed columns, the work Def, the report.
  deepest = std::clamp(deepest, 0, std::min(n, kMaxLevels));
  Generator generator(settings, *table, columns, deepest, XSt, XNumRow, r, right);
  generator.ScanPrinted();
  std::string work_def;
  // Possible only after ScanPrinted: the work Def describes just the printed columns, in table
  // order.
  for (int j = 1; j <= n; ++j) {
    if (r.printed[j]) work_def += columns[j].def_line + "\r\n";
  }
  bool ok = WriteWorkFile(kReportWorkDef, work_def);
  if (ok) {
    generator.Run();
    // The work file comes first; if it cannot be written, CleanTextFile is not called and the
    // earlier report file stays.
    ok = WriteWorkFile(kReportWorkText, generator.text()) &&
         CleanTextFile(kReportWorkText, settings.report_file);
  }
  close_table();
  // Returns the gauge to zero after success and after a failed write alike.
  if (settings.progress) settings.progress(0);
  return ok;
}

std::optional<ReportResults> GenerateReport(const ReportRequest& request) {
  ReportResults results;
  if (!GenerSes(request.settings, request.paging, request.lines_per_page, request.top_file,
                request.right_file, request.bottom_file, &results)) {
    return std::nullopt;
  }
  return results;
}

}  // namespace zorw
