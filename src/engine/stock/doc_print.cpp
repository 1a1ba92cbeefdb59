#include "stock/doc_print.h"

#include <algorithm>
#include <optional>

#include "common/decimal.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "common/text_lines.h"
#include "stock/doc_columns.h"
#include "stock/zor_proc.h"
#include "tables/def_file.h"

namespace zorw {

namespace {

constexpr int kListingTotalColumn = 132;
constexpr int kFrameTotalPos = 118;

std::string Cut(const std::string& text, int width) {
  return PadRight(text.substr(0, static_cast<size_t>(std::max(width, 0))), width);
}

// The ZorO.Def the document was prepared with; read from the installation when it was not (nullopt
// after a message when that fails or does not describe the document's fields).
std::optional<DefInfo> ListingDef(const TZorDokl& doc) {
  if (doc.Def().FieldCount >= doc.H + doc.I) return doc.Def();
  std::optional<DefInfo> def = ReadDefInfo(ZorODefPath());
  if (def && def->FieldCount < doc.H + doc.I) {
    WarnBox("Chybna definice souboru ZorO.Def !");
    return std::nullopt;
  }
  return def;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// `value` over `line` from 1-based `pos`; a shorter line is padded with blanks first.
void LayOver(std::string& line, int pos, const std::string& value) {
  const size_t at = static_cast<size_t>(pos - 1);
  if (line.size() < at + value.size()) line.resize(at + value.size(), ' ');
  line.replace(at, value.size(), value);
}

std::string Shortened(const std::string& line) {
  if (line.size() <= static_cast<size_t>(kShortKeepHead)) return line;
  const std::string head = line.substr(0, kShortKeepHead);
  const size_t resume = static_cast<size_t>(kShortResumeAt - 1);
  return resume < line.size() ? head + line.substr(resume) : head;
}

bool WriteListingFile(const std::string& path, const std::vector<std::string>& lines) {
  MakeDirPath(DirPart(path));
  if (const int code = WriteFileAtomic(path, JoinLines(lines), false); code != 0) {
    WarnBox("Chyba" + IntText(code, 5) + " -Soubor nelze vytvorit !\rSoubor:  " + ShownPath(path));
    return false;
  }
  return true;
}

// The next template line, or an empty one past the template's end.
class TemplateReader {
 public:
  explicit TemplateReader(const std::string& text) : lines_(SplitTextLines(text)) {}
  std::string Next() { return next_ < lines_.size() ? lines_[next_++] : std::string(); }
  bool AtEnd() const { return next_ >= lines_.size(); }

 private:
  std::vector<std::string> lines_;
  size_t next_ = 0;
};

}  // namespace

std::vector<std::string> DocListingLines(const TZorDokl& doc) {
  std::vector<std::string> lines;
  const std::optional<DefInfo> read = ListingDef(doc);
  if (!read) return lines;
  const DefInfo& def = *read;
  const int H = doc.H;
  const int I = doc.I;
  auto joined = [&](int first_field, int count, const std::string& gap, auto cell) {
    std::string line;
    for (int k = 0; k < count; ++k) {
      if (k > 0) line += gap;
      line += cell(first_field + k, k);
    }
    return line;
  };
  lines.emplace_back();
  lines.push_back(joined(1, H, " ", [&](int n, int) { return Cut(def.TNS2[n], def.Width[n] + 1); }));
  lines.push_back(joined(1, H, " ", [&](int n, int c) { return Cut(doc.header[c], def.Width[n] + 1); }));
  lines.emplace_back();
  lines.push_back(joined(H + 1, I, " ", [&](int n, int) { return Cut(def.TNS2[n], def.Width[n] + 1); }));
  Decimal total;
  for (int r = 1; r <= kDocItemRows; ++r) {
    const std::vector<std::string>& row = doc.items[r];
    if (std::all_of(row.begin() + 1, row.end(), [](const std::string& cell) { return IsBlank(cell); }))
      continue;
    lines.push_back(joined(H + 1, I, "  ", [&](int n, int c) { return Cut(row[c], def.Width[n]); }));
    total = total + ReadStoredDecimal(row[kItemAmount]);
  }
  lines.emplace_back();
  lines.push_back(PadRight("Celkem", kListingTotalColumn) + DecimalText(total, 15, 2));
  return lines;
}

bool WriteDocListing(const TZorDokl& doc, const std::string& path) {
  const std::vector<std::string> lines = DocListingLines(doc);
  if (lines.empty()) return false;
  return WriteListingFile(path, lines);
}

namespace {

std::vector<std::string> FramedLines(const TZorDokl& doc, const DefInfo& def, bool short_form,
                                     const std::string& before, const std::string& frame,
                                     const std::string& after) {
  std::vector<std::string> lines = SplitTextLines(before);
  auto frame_line = [&](const std::string& line) { lines.push_back(short_form ? Shortened(line) : line); };

  TemplateReader dokl(frame);
  for (int k = 0; k < 3; ++k) frame_line(dokl.Next());
  std::string head = dokl.Next();
  for (int c = 0; c <= kDocFollowUp; ++c) {
    // Each cell only up to the next one's position, so that no value runs past the frame's edge.
    const int room = (c < kDocFollowUp ? kFrameHeaderPos[c + 1] : kFrameWidth + 1) - kFrameHeaderPos[c];
    const std::string& cell = doc.header[c];
    LayOver(head, kFrameHeaderPos[c], cell.substr(0, std::min(cell.size(), static_cast<size_t>(room))));
  }
  frame_line(head);
  for (int k = 0; k < 3; ++k) frame_line(dokl.Next());
  const std::string pattern = dokl.Next();

  Decimal total;
  for (int r = 1; r <= kDocItemRows; ++r) {
    const std::vector<std::string>& row = doc.items[r];
    if (IsBlank(row[kItemMaterial])) continue;
    std::string line = pattern;
    for (int c = kItemMaterial; c <= kItemText; ++c) {
      LayOver(line, kFrameItemPos[c], PadRight(row[c], def.Width[doc.H + c + 1]));
    }
    frame_line(line);
    total = total + ReadStoredDecimal(row[kItemAmount]);
  }

  const std::string closing = dokl.Next();
  frame_line(closing);
  std::string sum = PadRight("|Celkem", kFrameWidth) + "|";
  LayOver(sum, kFrameTotalPos, DecimalText(total, 15, 2));
  frame_line(sum);
  std::string dashes = closing;
  LayOver(dashes, 2, std::string(kFrameWidth - 1, '-'));
  frame_line(dashes);
  while (!dokl.AtEnd()) frame_line(dokl.Next());

  for (const std::string& line : SplitTextLines(after)) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<std::string> DocFramedLines(const TZorDokl& doc, bool short_form, const std::string& before,
                                        const std::string& frame, const std::string& after) {
  return FramedLines(doc, doc.Def(), short_form, before, frame, after);
}

bool WriteDocFramed(const TZorDokl& doc, bool short_form, const std::string& path) {
  std::string texts[3];
  const char* names[3] = {"DoklP.Def", "Dokl.Def", "DoklZ.Def"};
  for (int k = 0; k < 3; ++k) {
    const std::string name = DefSoubPath(names[k]);
    if (!FileFound(name)) return false;
    int error = 0;
    std::optional<std::string> text = ReadWholeFile(name, &error);
    if (!text) {
      WarnBox("Chyba:" + IntText(error, 5) + "\r\rSoubor nelze precist: " + ShownPath(name));
      return false;
    }
    texts[k] = std::move(*text);
  }
  const std::optional<DefInfo> def = ListingDef(doc);
  if (!def) return false;
  return WriteListingFile(path, FramedLines(doc, *def, short_form, texts[0], texts[1], texts[2]));
}

}  // namespace zorw
