/*
 * Unpacks the needed parts of the zip in memory and runs each through XmlWalker, whose callbacks
 * build the result. ReadXlsx reads styles and shared strings first, because cells in the worksheet
 * refer to both by index. While the worksheet is parsed, a cell's reference, type and style are
 * noted at its start tag, its text is gathered from the elements inside, and the cell is stored at
 * its end tag. Cell errors only set a flag during parsing, and the flag is turned into a failure
 * afterwards.
 */
#include "xlsx/xlsx_reader.h"

#include <expat.h>
#include <zip.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

namespace zorw::xlsx {
namespace {

using Attrs = std::map<std::string, std::string>;

// The local name of an element (without any namespace prefix).
std::string LocalName(const char* name) {
  const std::string n = name;
  const size_t colon = n.rfind(':');
  return colon == std::string::npos ? n : n.substr(colon + 1);
}

// A small event parser over expat: start and end callbacks with the element's local name, the text
// between tags collected for the caller.
class XmlWalker {
 public:
  std::function<void(const std::string&, const Attrs&)> on_start;
  std::function<void(const std::string&, const std::string& text)> on_end;

  bool Parse(const std::string& xml) {
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"),
                                                                        &XML_ParserFree);
    if (!parser) return false;
    XML_SetUserData(parser.get(), this);
    XML_SetElementHandler(parser.get(), &Start, &End);
    XML_SetCharacterDataHandler(parser.get(), &Chars);
    // The last argument marks the text as complete, so an unclosed element is an error. Parts are
    // at most kMaxPartSize bytes, which fits an int. Callbacks may already have run when this
    // returns false.
    return XML_Parse(parser.get(), xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK;
  }

 private:
  static void Start(void* self, const XML_Char* name, const XML_Char** atts) {
    auto* w = static_cast<XmlWalker*>(self);
    Attrs attrs;
    for (int i = 0; atts[i] && atts[i + 1]; i += 2) attrs[LocalName(atts[i])] = atts[i + 1];
    // Cleared at each start and end tag, so on_end gets just the text since the previous tag; for
    // an element without children that is its whole text.
    w->text_.clear();
    if (w->on_start) w->on_start(LocalName(name), attrs);
  }
  static void End(void* self, const XML_Char* name) {
    auto* w = static_cast<XmlWalker*>(self);
    if (w->on_end) w->on_end(LocalName(name), w->text_);
    w->text_.clear();
  }
  static void Chars(void* self, const XML_Char* s, int len) {
    auto* w = static_cast<XmlWalker*>(self);
    // Expat may deliver one text in several pieces, so they are appended. Once kMaxPartSize is
    // reached further pieces are dropped.
    if (w->text_.size() < kMaxPartSize) w->text_.append(s, static_cast<size_t>(len));
  }
  std::string text_;
};

// The parts of the archive, read whole with a size limit.
class Archive {
 public:
  explicit Archive(std::string_view data) {
    zip_error_t err;
    zip_error_init(&err);
    // The 0 leaves ownership with the caller: the bytes are not copied, so `data` must outlive
    // this object.
    zip_source_t* src = zip_source_buffer_create(data.data(), data.size(), 0, &err);
    if (src != nullptr) {
      zip_ = zip_open_from_source(src, ZIP_RDONLY, &err);
      // A successful open takes over the source; after a failed one it still has to be freed here.
      if (zip_ == nullptr) zip_source_free(src);
    }
    zip_error_fini(&err);
  }
  ~Archive() {
    // Closes the archive without writing anything back.
    if (zip_ != nullptr) zip_discard(zip_);
  }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  bool ok() const { return zip_ != nullptr; }

  // nullopt when the part is missing, too large or cannot be unpacked.
  std::optional<std::string> Part(const char* name) {
    zip_stat_t st;
    if (zip_stat(zip_, name, ZIP_FL_NOCASE, &st) != 0) return std::nullopt;
    zip_file_t* f = zip_fopen(zip_, name, ZIP_FL_NOCASE);
    if (f == nullptr) return std::nullopt;
    std::string out;
    char buf[65536];
    zip_int64_t n;
    while ((n = zip_fread(f, buf, sizeof buf)) > 0) {
      // Counts the bytes really unpacked instead of relying on the size the archive declares. The
      // -1 shares the error path of a failed zip_fread, so the entry is closed in both cases.
      if (out.size() + static_cast<size_t>(n) > kMaxPartSize) {
        n = -1;
        break;
      }
      out.append(buf, static_cast<size_t>(n));
    }
    zip_fclose(f);
    if (n < 0) return std::nullopt;
    return out;
  }

 private:
  zip_t* zip_ = nullptr;
};

double ToDouble(const std::string& text, double fallback) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // Text after a leading number is ignored; no number at all, infinity or NaN gives the fallback.
  return end != text.c_str() && std::isfinite(v) ? v : fallback;
}

int ToInt(const std::string& text, int fallback) {
  int v = fallback;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  return r.ec == std::errc() ? v : fallback;
}

// The number formats every workbook knows without declaring them.
std::string BuiltinFormat(int id) {
  switch (id) {
    case 1:
      return "0";
    case 2:
      return "0.00";
    case 3:
      return "#,##0";
    case 4:
      return "#,##0.00";
    case 9:
      return "0%";
    case 10:
      return "0.00%";
    case 14:
      return "mm-dd-yy";
    case 49:
      return "@";
    // Ids not listed above, 0 among them, mean the general format.
    default:
      return "";
  }
}

struct Styles {
  std::vector<CellStyle> xfs;
  const CellStyle& Get(int index) const {
    // Static because a reference to it is returned; any index out of range, or an absent style
    // part, ends here.
    static const CellStyle kDefault;
    return index >= 0 && index < static_cast<int>(xfs.size()) ? xfs[index] : kDefault;
  }
};

Styles ReadStyles(const std::string& xml) {
  std::map<int, std::string> formats;
  std::vector<CellStyle> fonts;
  Styles styles;
  // Elements named font and xf also occur in other lists of the style part. The flags limit
  // reading to the two lists wanted, since cells index cellXfs alone.
  bool in_fonts = false, in_xfs = false;
  XmlWalker w;
  w.on_start = [&](const std::string& name, const Attrs& a) {
    auto get = [&](const char* key) {
      auto it = a.find(key);
      return it == a.end() ? std::string() : it->second;
    };
    if (name == "numFmt") {
      formats[ToInt(get("numFmtId"), -1)] = get("formatCode");
    } else if (name == "fonts") {
      in_fonts = true;
    } else if (name == "cellXfs") {
      in_xfs = true;
    } else if (in_fonts && name == "font") {
      fonts.emplace_back();
    } else if (in_fonts && !fonts.empty()) {
      CellStyle& f = fonts.back();
      // A bare <b/> has no val and means bold, so only an explicit "0" or "false" turns it off.
      if (name == "b") f.bold = get("val") != "0" && get("val") != "false";
      if (name == "i") f.italic = get("val") != "0" && get("val") != "false";
      if (name == "sz") f.font_size = ToDouble(get("val"), f.font_size);
      if (name == "name") f.font_name = get("val");
      if (name == "color" && a.count("rgb")) {
        const std::string rgb = get("rgb");
        // The mask drops the alpha byte and the next line reverses the rest: "FF112233" becomes
        // 0x112233, then 0x332211 as BGR.
        const uint32_t v = static_cast<uint32_t>(std::strtoul(rgb.c_str(), nullptr, 16)) & 0xFFFFFF;
        f.color = static_cast<int32_t>(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
      }
    } else if (in_xfs && name == "xf") {
      const int font = ToInt(get("fontId"), 0);
      // Copies the font as read so far, which works because fonts precede cellXfs in the style
      // part.
      CellStyle s = font >= 0 && font < static_cast<int>(fonts.size()) ? fonts[font] : CellStyle{};
      const int fmt = ToInt(get("numFmtId"), 0);
      // A declared format wins over the built-in one with the same id. "#,##0.00" is kept as
      // "#.##0,00".
      s.num_format = SwapDecimalSeparator(formats.count(fmt) ? formats[fmt] : BuiltinFormat(fmt));
      styles.xfs.push_back(s);
    } else if (in_xfs && name == "alignment" && !styles.xfs.empty()) {
      // The alignment element sits inside its xf, so it belongs to the style pushed last.
      styles.xfs.back().right = get("horizontal") == "right";
    }
  };
  w.on_end = [&](const std::string& name, const std::string&) {
    if (name == "fonts") in_fonts = false;
    if (name == "cellXfs") in_xfs = false;
  };
  w.Parse(xml);
  return styles;
}

std::vector<std::string> ReadSharedStrings(const std::string& xml) {
  std::vector<std::string> strings;
  std::string current;
  // Phonetic runs hold a reading aid in their own t elements, which must not be mixed into the
  // string.
  bool in_phonetic = false;
  XmlWalker w;
  w.on_start = [&](const std::string& name, const Attrs&) {
    if (name == "si") current.clear();
    if (name == "rPh") in_phonetic = true;
  };
  w.on_end = [&](const std::string& name, const std::string& text) {
    // A string with mixed formatting is split into several t elements, joined here in order.
    if (name == "t" && !in_phonetic) current += text;
    if (name == "rPh") in_phonetic = false;
    // Empty strings are pushed as well, since cells refer to strings by position.
    if (name == "si") strings.push_back(current);
  };
  w.Parse(xml);
  return strings;
}

// "BC12" -> column 55 (1-based), row 12; false for anything else.
bool ParseRef(const std::string& ref, int* col, int* row) {
  size_t i = 0;
  // Both loops stop as soon as the limit is passed, so long input cannot overflow: c reaches at
  // most 16384 * 26 + 26 = 426010. The check after them then refuses the reference.
  long c = 0;
  while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && c <= 16384) c = c * 26 + (ref[i++] - 'A' + 1);
  long r = 0;
  const size_t digits = i;
  while (i < ref.size() && ref[i] >= '0' && ref[i] <= '9' && r <= 1048576) r = r * 10 + (ref[i++] - '0');
  if (digits == 0 || i == digits || i != ref.size() || c < 1 || c > 16384 || r < 1 || r > 1048576)
    return false;
  *col = static_cast<int>(c);
  *row = static_cast<int>(r);
  return true;
}

}  // namespace

std::optional<Sheet> ReadXlsx(std::string_view data, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<Sheet> {
    if (error) *error = why;
    return std::nullopt;
  };
  Archive zip(data);
  if (!zip.ok()) return fail("not a zip archive");
  const std::optional<std::string> sheet_xml = zip.Part("xl/worksheets/sheet1.xml");
  if (!sheet_xml) return fail("the archive has no first worksheet");
  // Both parts are optional: without styles cells get the default style, and without strings
  // shared-string cells become empty text.
  const std::optional<std::string> styles_xml = zip.Part("xl/styles.xml");
  const std::optional<std::string> strings_xml = zip.Part("xl/sharedStrings.xml");
  const Styles styles = styles_xml ? ReadStyles(*styles_xml) : Styles{};
  const std::vector<std::string> strings =
      strings_xml ? ReadSharedStrings(*strings_xml) : std::vector<std::string>{};

  Sheet sheet;
  int col = 0, row = 0, style = 0;
  std::string type, value;
  bool in_cell = false, in_is = false, bad = false;
  // Cell slots held in memory (a far-away reference makes its row that long), bounded for any input.
  constexpr size_t kMaxSlots = 8u << 20;
  size_t slots = 0;
  XmlWalker w;
  w.on_start = [&](const std::string& name, const Attrs& a) {
    auto get = [&](const char* key) {
      auto it = a.find(key);
      return it == a.end() ? std::string() : it->second;
    };
    if (name == "col") {
      const int lo = ToInt(get("min"), 0), hi = ToInt(get("max"), 0);
      // An invalid range is skipped without failing the file; the upper bound also limits the
      // resize below.
      if (lo < 1 || hi < lo || hi > 16384) return;
      if (static_cast<int>(sheet.columns.size()) < hi) sheet.columns.resize(hi);
      // A width of 10 is stored as 75 / 7, about 10.71; from 10.71 the formula gives 9.9957, which
      // rounds to 10. A missing width comes out negative and is stored as 0.
      const double xml_width = ToDouble(get("width"), 0);
      // The writer stores (7 w + 5) / 7 for a width of w characters (7-pixel digits, 5 pixels padding).
      const double width = std::round((xml_width * 7 - 5) / 7 * 100) / 100;
      for (int j = lo; j <= hi; ++j)
        sheet.columns[j - 1] = Column{width > 0 ? width : 0, styles.Get(ToInt(get("style"), 0))};
    } else if (name == "c") {
      in_cell = true;
      type = get("t");
      style = ToInt(get("s"), 0);
      value.clear();
      // A cell without a reference counts as bad too, because its position is not inferred from
      // its neighbours.
      if (!ParseRef(get("r"), &col, &row)) bad = true;
    } else if (name == "is") {
      in_is = true;
    }
  };
  w.on_end = [&](const std::string& name, const std::string& text) {
    if (!in_cell) return;
    // Formula elements are not collected, so a formula cell yields its stored result.
    if (name == "v" || (in_is && name == "t")) value += text;
    if (name == "is") in_is = false;
    if (name != "c") return;
    in_cell = false;
    if (bad) return;
    Cell cell;
    if (type == "s") {
      const int index = ToInt(value, -1);
      cell.kind = Cell::Kind::Text;
      // An index outside the list gives empty text, not a failure.
      cell.text = index >= 0 && index < static_cast<int>(strings.size()) ? strings[index] : "";
    } else if (type == "inlineStr" || type == "str" || type == "e" || type == "b") {
      cell.kind = Cell::Kind::Text;
      cell.text = value;
    } else if (!value.empty()) {
      cell.kind = Cell::Kind::Number;
      // The text stays as the file has it, even where the number falls back to 0.
      cell.text = value;
      cell.number = ToDouble(value, 0);
    }
    const CellStyle& s = styles.Get(style);
    const std::string column_format =
        col <= static_cast<int>(sheet.columns.size()) ? sheet.columns[col - 1].style.num_format : "";
    // Kept only where it differs from the column's format. This relies on the col elements coming
    // before the cells in the worksheet.
    if (s.num_format != column_format) cell.num_format = s.num_format;
    if (static_cast<int>(sheet.rows.size()) < row) {
      // Counted before the resize, so the limit holds before memory is taken. Rows count as well
      // as cells: 512 rows reaching column 16384 need 8388608 cells, and the rows themselves push
      // the total over the limit.
      slots += row - sheet.rows.size();
      if (slots > kMaxSlots) {
        bad = true;
        return;
      }
      sheet.rows.resize(row);
    }
    // Taken after the resize above, which may move the rows and leave an earlier reference
    // dangling.
    auto& cells_of_row = sheet.rows[row - 1];
    if (static_cast<int>(cells_of_row.size()) < col) {
      slots += col - cells_of_row.size();
      if (slots > kMaxSlots) {
        bad = true;
        return;
      }
      cells_of_row.resize(col);
    }
    // Cells may arrive in any order; if a reference is repeated, the last cell wins.
    cells_of_row[col - 1] = cell;
  };
  if (!w.Parse(*sheet_xml)) return fail("the worksheet is damaged");
  if (bad) return fail("the worksheet has a cell outside the sheet or too many cells");
  return sheet;
}

}  // namespace zorw::xlsx
