/*
 * Builds a demonstration disk: folders, a copy of the installation, code lists, a generated
 * material list, an opening balance and a movement file for each past month. One random generator
 * with a fixed seed runs through materials, balance and months, so equal options give equal
 * generated rows. One map of stocks, keyed by unit and material index, starts as the opening
 * balance and is carried from month to month, so issues take only what a unit holds.
 */
#include "stock/demo_disk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "common/copies.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "config/organisation.h"
#include "config/period_state.h"
#include "config/period_text.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"
#include "stock/zor_proc.h"
#include "tables/def_file.h"
#include "tables/table.h"
#include "tables/tsv_table.h"

#ifndef ZORW_DIST_DIR
#define ZORW_DIST_DIR ""
#endif

namespace zorw {

namespace {

using Row = std::vector<std::string>;

// splitmix64: a small deterministic generator, the same on every platform.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    // The state moves on by a fixed step and only a copy is mixed. One more draw anywhere
    // therefore shifts every value drawn after it.
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // A whole number in [lo, hi].
  int Between(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
  bool Chance(int percent) { return Between(1, 100) <= percent; }

 private:
  uint64_t state_;
};

struct Unit {
  std::string code;  // company, administration, centre: six characters
};
// The index is the unit number in stock keys and document counters: 0 sells and sends transfers, 1
// and 2 receive them. Header cuts each code into three pairs.
const std::array<Unit, 3> kUnits{{{"011101"}, {"011102"}, {"011201"}}};

struct GroupCatalogue {
  const char* group;
  const char* unit;                  // unit of measure
  int price_lo, price_hi;            // cents
  std::array<const char*, 4> names;  // UTF-8; "#" stands for a variant number
};
// MakeMaterials repeats the sizes, 10 groups and 4 names, as plain numbers, so a group added here
// needs a change there too.
const std::array<GroupCatalogue, 10> kCatalogue{{
    {"001",
     "KG",
     2500,
     9000,
     {"Plech ocelový # mm", "Tyč kruhová pr. # mm", "Profil L #x5", "Trubka ocelová #x3"}},
    {"002", "KS", 150, 2500, {"Šroub M#x40", "Matice M#", "Podložka #", "Vrut #x50"}},
    {"003", "M", 1200, 9500, {"Kabel CYKY 3x#", "Vodič CY #", "Lišta elektro #", "Trubka elektro #"}},
    {"004",
     "L",
     9000,
     42000,
     {"Barva syntetická #", "Ředidlo S6006 #", "Lak bezbarvý #", "Základ antikor. #"}},
    {"005", "KS", 900, 28000, {"Cement CEM II #kg", "Cihla plná #", "Malta zdicí #", "Tvárnice #"}},
    {"006", "KS", 3500, 95000, {"Vrták HSS pr. #", "Kotouč řezný # mm", "Pilový list #", "Klíč očkový #"}},
    {"007",
     "PAR",
     2500,
     18000,
     {"Rukavice pracovní #", "Obuv pracovní #", "Chrániče sluchu #", "Brýle ochranné #"}},
    {"008", "BAL", 4000, 35000, {"Papír A4 #g", "Obálky C# bal.", "Šanon # cm", "Bloky A# bal."}},
    {"009",
     "L",
     3200,
     21000,
     {"Motorová nafta #", "Olej motorový #W-40", "Olej hydraulický #", "Mazací tuk #"}},
    {"010", "KS", 12000, 250000, {"Ložisko 62#", "Klínový řemen A#", "Filtr olejový #", "Těsnění hlavy #"}},
}};

struct Material {
  std::string code, name, klass, group, unit;  // Windows-1250, padded to their widths
  double price = 0;
};

std::string Cp(const std::string& utf8) {
  return Utf8ToCp1250Lossy(utf8);
}

// Deals materials out to the groups in turn, so materials 0 and 10 are the first two of group 001.
// `serial` counts within a group and drives both code and name.
std::vector<Material> MakeMaterials(int count, Random& random) {
  std::vector<Material> materials;
  std::array<int, 10> serial{};
  for (int i = 0; i < count; ++i) {
    const GroupCatalogue& g = kCatalogue[i % 10];
    const int n = serial[i % 10]++;
    std::string name = g.names[n % 4];
    // Grows by 2 after each round of the four names: n = 0 gives 4, n = 4 gives 6, n = 239 gives
    // 122. From n = 240 the last term moves it to odd numbers, starting at 5. At n = 480 it is 6
    // again, so names repeat from there while codes still differ.
    const std::string variant = std::to_string(4 + (n / 4) % 60 * 2 + n / 240);
    for (size_t hash = name.find('#'); hash != std::string::npos; hash = name.find('#')) {
      name.replace(hash, 1, variant);
    }
    Material m;
    m.code = std::string(g.group) + "0" + IntTextZ(n + 1, 8);
    // Converted before padding and cutting: in UTF-8 an accented letter takes two bytes, so 30
    // bytes would not be 30 characters.
    m.name = PadRight(Cp(name), 30).substr(0, 30);
    m.klass = m.code.substr(0, 3);
    m.group = g.group;
    m.unit = PadRight(g.unit, 3);
    m.price = random.Between(g.price_lo, g.price_hi) / 100.0;
    materials.push_back(m);
  }
  return materials;
}

// What one unit holds of one material. No price is kept: Take derives it as amount / quantity, so
// both must change together.
struct Stock {
  double quantity = 0, amount = 0;
};

std::string Compact(int yy, int mm) {
  return IntTextZ(yy, 2) + IntTextZ(mm, 2);
}

std::string WriteCp1250Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Makes the file from the Def, then appends rows by position, cell 0 into field 1 and so on. Rows
// must therefore list their cells in the Def's field order.
bool WriteRows(const std::string& path, const std::string& def, const std::vector<Row>& rows) {
  ZorProc().MakeCdsFile(path, def);
  CdsTable table("Demo");
  table.SetFileName(path);
  if (!table.Open()) return false;
  for (const Row& row : rows) {
    table.Append();
    for (size_t i = 0; i < row.size(); ++i) table.SetString(static_cast<int>(i) + 1, row[i]);
    table.Post();
  }
  return table.Close();
}

// The store's movements of one month: documents of receipts, issues for consumption, sales and
// transfers between units, each transfer followed by its receipt in the partner unit (GenPoh rule
// 510 -> 410 of kind O).
class MonthBuilder {
 public:
  // Materials, stock and generator are held by reference and must outlive the builder. Stock is
  // changed in place, so the next month's builder starts from what this one leaves.
  MonthBuilder(const std::string& period, int rows, const std::vector<Material>& materials,
               std::map<std::pair<int, int>, Stock>& stock, Random& random)
      : period_(period), target_(rows), materials_(materials), stock_(stock), random_(random) {}

  // Draws documents until exactly target_ rows exist: about 35 percent receipts, 35 consumption
  // issues, 12 sales, 18 transfers. A draw may yield nothing, such as a transfer with one row left
  // or an issue from an empty unit; the loop still ends, because a receipt adds at least one row.
  std::vector<Row> Build() {
    while (static_cast<int>(rows_.size()) < target_) {
      const int pick = random_.Between(1, 100);
      if (pick <= 35) {
        Receipt();
      } else if (pick <= 70) {
        Issue("520", random_.Between(0, 2), "Vydej do spotreby");
      } else if (pick <= 82) {
        Issue("530", 0, "Prodej odberateli");
      } else if (target_ - static_cast<int>(rows_.size()) >= 2) {
        Transfer();
      }
    }
    return rows_;
  }

 private:
  // Days run from 1 to 28, which every month has, and never fall back: with 100 rows wanted and 50
  // done, 50 * 28 / 100 = 14 gives day 15. Header is called before a document's rows are added, so
  // they share one date.
  int Day() const {
    const int done = static_cast<int>(rows_.size());
    return 1 + std::min(27, done * 28 / std::max(1, target_));
  }
  std::string Date() const {
    return IntTextZ(Day(), 2) + "." + period_.substr(2, 2) + ".20" + period_.substr(0, 2);
  }
  // Counted per unit from 00001, anew each month because each month has its own builder; follow-up
  // documents start at 90001 instead.
  std::string NextOrdinary(int unit) { return IntTextZ(++ordinary_[unit], 5); }
  std::string NextFollowUp(int unit) {
    if (follow_up_[unit] == 0) follow_up_[unit] = 90000;
    return IntTextZ(++follow_up_[unit], 5);
  }
  // Items of the next document, never more than the rows still wanted (`per_row` rows per item).
  int Items(int per_row = 1) {
    // Whole division keeps both halves of a transfer within the target: 5 rows left at 2 per item
    // allow 2 items. Build makes sure that at least one item fits.
    const int left = (target_ - static_cast<int>(rows_.size())) / per_row;
    return std::max(1, std::min(random_.Between(1, 8), left));
  }

  // The 13 cells shared by a document's rows; Item appends 13 more, and WriteRows relies on their
  // order. `link` holds the follow-up document's number on a transfer's source, 00000 elsewhere.
  Row Header(int unit, const std::string& doc, const std::string& type, int partner, const std::string& text,
             const std::string& link) const {
    const std::string& u = kUnits[unit].code;
    const std::string& p = kUnits[partner].code;
    return {period_.substr(0, 2),
            period_.substr(2, 2),
            u.substr(0, 2),
            u.substr(2, 2),
            u.substr(4, 2),
            doc,
            type,
            p.substr(0, 2),
            p.substr(2, 2),
            p.substr(4, 2),
            PadRight(text, 30),
            Date(),
            link};
  }
  static void Item(Row& row, int number, const Material& m, const std::string& code1,
                   const std::string& code2, const std::string& code3, double price, double quantity,
                   double amount) {
    row.push_back(IntTextZ(number, 4));
    row.insert(row.end(), {m.code, m.name, m.klass, m.group, code1, code2, code3, FloatText(10, 2, price),
                           m.unit, FloatText(16, 3, quantity), FloatText(15, 2, amount), PadRight("", 30)});
  }

  void Receipt() {
    const int unit = random_.Chance(80) ? 0 : random_.Between(1, 2);
    const std::string supplier = "0002" + IntTextZ(random_.Between(1, 10), 2);
    const Row head = Header(unit, NextOrdinary(unit), "110", unit, "Nakup od dodavatele", "00000");
    const int items = Items();
    std::set<int> used;
    for (int i = 1; i <= items; ++i) {
      const int m = random_.Between(0, static_cast<int>(materials_.size()) - 1);
      // A material drawn twice is skipped, not redrawn, so a receipt may be shorter than `items`.
      // Numbering by used.size() leaves no gap in the item numbers.
      if (!used.insert(m).second) continue;
      const Material& mat = materials_[m];
      // Price times percent is already in cents: 25.00 at 110 percent is 2750, which gives 27.50.
      const double price = std::round(mat.price * random_.Between(90, 110)) / 100.0;
      const double quantity = random_.Between(5, 120);
      const double amount = std::round(price * quantity * 100) / 100.0;
      Row row = head;
      Item(row, static_cast<int>(used.size()), mat, "    ", supplier, "    ", price, quantity, amount);
      rows_.push_back(row);
      Stock& s = stock_[{unit, m}];
      s.quantity += quantity;
      s.amount += amount;
    }
  }

  // Picks up to `items` materials the unit holds, with the quantity and amount to issue.
  struct Line {
    int material;
    double price, quantity, amount;
  };
  // Lowers the stock at once, so the caller must write a row for every line returned. Tries are
  // limited because the unit may hold fewer materials than asked for; the result can be shorter or
  // empty.
  std::vector<Line> Take(int unit, int items) {
    std::vector<Line> lines;
    std::set<int> used;
    for (int tries = 0; tries < items * 6 && static_cast<int>(lines.size()) < items; ++tries) {
      const int m = random_.Between(0, static_cast<int>(materials_.size()) - 1);
      auto it = stock_.find({unit, m});
      // Unlike operator[], find adds no entry while probing. The quantity test also keeps the
      // division below from zero, and `used` comes last so that only accepted materials are
      // marked.
      if (it == stock_.end() || it->second.quantity < 1 || !used.insert(m).second) continue;
      Stock& s = it->second;
      const double price = std::round(s.amount / s.quantity * 100) / 100.0;
      double quantity = std::min(s.quantity, static_cast<double>(random_.Between(1, 25)));
      double amount = std::round(price * quantity * 100) / 100.0;
      // Three pieces worth 10.00 have the price 3.33, and 3 * 3.33 is 9.99; issuing the full 10.00
      // leaves no odd cent on a zero quantity.
      if (quantity >= s.quantity) {  // the whole stock goes with its whole amount
        quantity = s.quantity;
        amount = std::round(s.amount * 100) / 100.0;
      }
      s.quantity -= quantity;
      s.amount -= amount;
      lines.push_back(Line{m, price, quantity, amount});
    }
    return lines;
  }

  void Issue(const std::string& type, int unit, const std::string& text) {
    // Done before a document number is drawn, so an issue that finds nothing leaves no gap in the
    // numbering.
    const std::vector<Line> lines = Take(unit, Items());
    if (lines.empty()) return;
    const Row head = Header(unit, NextOrdinary(unit), type, unit, text, "00000");
    static const std::array<const char*, 6> activities{"0100", "0200", "0300", "0400", "0500", "0600"};
    static const std::array<const char*, 6> analytics{"0010", "0020", "0030", "0040", "0050", "0060"};
    int number = 0;
    for (const Line& l : lines) {
      Row row = head;
      std::string code1 = "    ", code2 = "      ", code3 = "    ";
      // Drawn anew for each row: type 520 takes code1 and code3 from the same index, so 0100 goes
      // with 0010; type 530 fills only code2, with 000101 to 000105.
      if (type == "520") {
        const int a = random_.Between(0, 5);
        code1 = activities[a];
        code3 = analytics[a];
      } else {
        code2 = "0001" + IntTextZ(random_.Between(1, 5), 2);
      }
      Item(row, ++number, materials_[l.material], code1, code2, code3, l.price, l.quantity, l.amount);
      rows_.push_back(row);
    }
  }

  void Transfer() {
    const int partner = random_.Between(1, 2);
    const std::vector<Line> lines = Take(0, Items(2));
    if (lines.empty()) return;
    const std::string follow_up = NextFollowUp(partner);
    const std::string& to = kUnits[partner].code;
    const std::string text = "Prevod na " + to.substr(0, 2) + " " + to.substr(2, 2) + " " + to.substr(4, 2);
    const Row source = Header(0, NextOrdinary(0), "510", partner, text, follow_up);
    // The follow-up document lies in the partner unit; its partner cells stay those of the source.
    const Row receipt = Header(partner, follow_up, "410", partner, text, "00000");
    for (const Row* head : {&source, &receipt}) {
      int number = 0;
      for (const Line& l : lines) {
        Row row = *head;
        Item(row, ++number, materials_[l.material], "    ", "      ", "    ", l.price, l.quantity, l.amount);
        rows_.push_back(row);
      }
    }
    // Take has already lowered unit 0; adding the same figures to the partner keeps the total over
    // the units unchanged.
    for (const Line& l : lines) {
      Stock& s = stock_[{partner, l.material}];
      s.quantity += l.quantity;
      s.amount += l.amount;
    }
  }

  std::string period_;
  int target_;
  const std::vector<Material>& materials_;
  std::map<std::pair<int, int>, Stock>& stock_;
  Random& random_;
  std::vector<Row> rows_;
  std::array<int, 3> ordinary_{};
  std::array<int, 3> follow_up_{};
};

// Copies the files directly in each listed folder, not those in deeper ones. A folder the source
// lacks is still made; the first failed copy ends the work.
bool CopyInstallation(const std::string& dist_qzorw, const std::string& target) {
  for (const char* sub : {"Programy", "DefSoub", "PomSoub", "KvdSoub", "RidSoub", "Cisel", "Dokum"}) {
    const std::string source = dist_qzorw + "/" + sub;
    MakeDirPath(target + "\\" + sub);
    if (!PathIsDir(source)) continue;
    for (const FileInfo& f : ListMatching(source + "/*.*")) {
      if (f.attributes & kAttrDirectory) continue;
      if (CopyOneFile(source + "/" + f.name, target + "\\" + sub + "\\" + f.name, false) != kCopyOk) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

std::string DefaultDistDir() {
  if (const char* env = std::getenv("ZORW_DIST"); env != nullptr && *env != 0) return env;
  return ZORW_DIST_DIR;
}

// Stops at the first failed step with the reason in *error, which must point to a string. What was
// made by then stays, and once \QZorW exists another run on that root is refused. It also sets the
// global organisation and period.
bool MakeDemoDisk(const DemoOptions& options, std::string* error) {
  const std::string root = options.root;
  const std::string qzorw = root + "\\QZorW";
  const std::string dist_qzorw = options.dist_dir + "/QZorW";
  if (DirExistsQuiet(qzorw)) {
    *error = "Na disku " + root + " jiz je adresar \\QZorW - demo data nebudou vytvorena !";
    return false;
  }
  if (!PathIsDir(dist_qzorw)) {
    *error = "Adresar " + dist_qzorw + " s daty instalace neexistuje !";
    return false;
  }
  for (const char* sub : {"Programy", "DefSoub", "PomSoub", "KvdSoub", "RidSoub", "Cisel", "Dokum", "Xml",
                          "Dbf", "Csv", "Prevody", "Archiv", "Data"}) {
    MakeDirPath(qzorw + "\\" + sub);
  }
  MakeDirPath(root + "\\Pelor\\Cisel");
  MakeDirPath("C:\\A_Run\\PomSoub");
  MakeDirPath("C:\\A_Run\\Work");
  if (!CopyInstallation(dist_qzorw, qzorw)) {
    *error = "Data instalace se nepodarilo zkopirovat !";
    return false;
  }

  // The organisation and the periods: today's month is current, the months before hold movements.
  const int yy = options.year % 100;
  const std::string current = Compact(yy, options.month);
  // Built backwards and kept oldest first: current 2503 with 3 months gives 2412, 2501, 2502. One
  // month is made even when options.months is 0.
  std::vector<std::string> moved{ObdMinus(current)};
  while (static_cast<int>(moved.size()) < std::max(1, options.months)) {
    moved.insert(moved.begin(), ObdMinus(moved.front()));
  }
  const std::string m1 = moved.front();
  // The month before the first movements; the opening balance rows carry it as their period.
  const std::string before = ObdMinus(m1);
  const std::vector<std::string> init{"01 Rurozudo dudorovur", "11 Sprava materialu", "01 Centralni sklad",
                                      "C:\\Zor"};
  if (WriteFileAtomic(qzorw + "\\PomSoub\\ZorInic.TXT", WriteCp1250Lines(init)) != 0 ||
      WriteFileAtomic(qzorw + "\\PomSoub\\ZorObd.Txt", WriteCp1250Lines({StoredPeriod(current)})) != 0) {
    *error = "Inicializacni soubory se nepodarilo zapsat !";
    return false;
  }
  CurrentOrganisation() = ParseInitText(WriteCp1250Lines(init));

  // Code lists: those of all years, then the per-year lists of every year the demo touches.
  const std::string tables = options.dist_dir + "/tables/";
  const std::string cisel = qzorw + "\\Cisel\\";
  std::string load_error;
  const auto load = [&load_error](const std::string& def, const std::string& tsv, const std::string& out) {
    return LoadTsvTable(def, tsv, out, &load_error);
  };
  // Once `ok` is false nothing more is loaded, so load_error still belongs to the list that
  // failed.
  bool ok = load(DefSoubPath("DP.Def"), tables + "DP.tsv", cisel + "DP.Cds") &&
            load(DefSoubPath("MJ.Def"), tables + "MJ.tsv", cisel + "MJ.Cds");
  std::set<std::string> years;
  for (const std::string& p : moved) years.insert(p.substr(0, 2));
  // These two can fall in a year without movements: with current 2501 and one month, only 2412 has
  // them, yet year 25 needs its lists too.
  for (const std::string& p : {before, current}) years.insert(p.substr(0, 2));
  for (const std::string& y : years) {
    for (const char* list : {"MatSk", "Cinn", "Konta", "Ucto"}) {
      ok = ok &&
           load(DefSoubPath(std::string(list) + ".Def"), tables + list + ".tsv", cisel + y + list + ".Cds");
    }
  }
  const std::string pelor = options.dist_dir + "/pelor/";
  ok = ok && load(pelor + "Odber.Def", pelor + "Odber.tsv", PelorCustomersFileName()) &&
       load(pelor + "Dodav.Def", pelor + "Dodav.tsv", PelorSuppliersFileName());
  if (!ok) {
    *error = "Ciselniky se nepodarilo vytvorit ! " + load_error;
    return false;
  }

  Random random(0x5A6F72570D1E00ULL);
  const int material_count = std::max(1, options.materials);
  const std::vector<Material> materials = MakeMaterials(material_count, random);
  std::vector<Row> mater;
  for (const Material& m : materials) mater.push_back({m.code, m.name, m.klass, m.group, m.unit});
  if (!WriteRows(MaterFileName(), DefSoubPath("Mater.Def"), mater)) {
    *error = "Ciselnik materialu se nepodarilo vytvorit !";
    return false;
  }

  // Opening balance of the first month: one row per material, most in the central store.
  std::map<std::pair<int, int>, Stock> stock;
  std::vector<Row> opening;
  for (int i = 0; i < material_count; ++i) {
    const int unit = (i % 4 < 2) ? 0 : (i % 4 == 2 ? 1 : 2);
    const Material& m = materials[i];
    const double quantity = random.Between(20, 400);
    const double amount = std::round(m.price * quantity * 100) / 100.0;
    const std::string& u = kUnits[unit].code;
    opening.push_back({before.substr(0, 2), before.substr(2, 2), u.substr(0, 2), u.substr(2, 2),
                       u.substr(4, 2), m.code, m.name, m.klass, m.group, FloatText(10, 2, amount / quantity),
                       m.unit, FloatText(16, 3, quantity), FloatText(15, 2, amount)});
    stock[{unit, i}] = Stock{quantity, amount};
  }
  if (!WriteRows(BalanceFileName(m1), ZorSDefPath(), opening)) {
    *error = "Pocatecni stavy se nepodarilo zapsat !";
    return false;
  }

  // The months of movements, each closed into the next month's opening balance.
  const int rows = options.rows > 0 ? options.rows : kDemoDefaultRows;
  const std::string closing = "C:\\A_Run\\Work\\ZorDemo.Cds";
  // Each round builds on the one before: StNove gets the month's balance and movements, and its
  // closing file is copied as the next month's balance. The last round thereby leaves the opening
  // balance of the current month.
  for (const std::string& month : moved) {
    MonthBuilder builder(month, rows, materials, stock, random);
    if (!WriteRows(MovementFileName(month), ZorODefPath(), builder.Build())) {
      *error = "Obraty obdobi " + month + " se nepodarilo zapsat !";
      return false;
    }
    CurrentPeriod().Set(month);
    ZorProc().StNove(BalanceFileName(month), closing, MovementFileName(month));
    if (CopyOneFile(closing, BalanceFileName(NextPeriod(month)), true) != kCopyOk) {
      *error = "Uzavreni obdobi " + month + " se nepodarilo !";
      return false;
    }
  }

  // The loop leaves the last closed month set, so the current one must be put back before
  // SavePeriod.
  CurrentPeriod().Set(current);
  if (!SavePeriod()) {
    *error = "Obdobi se nepodarilo ulozit !";
    return false;
  }
  return true;
}

}  // namespace zorw
