/*
 * Compares a table's fields with the list derived from a Def and stops at the first difference,
 * which it shows in a box. The open-table form only passes its fields and file name on to the list
 * form.
 */
#include "tables/table_layout.h"

#include "common/messages.h"
#include "common/text_helpers.h"
#include "tables/cds_proc.h"
#include "tables/def_file.h"

namespace zorw {
namespace {

constexpr const char* kOtherWords = "Skutecny pocet slov vety se nerovna poctu slov vypocitanemu !";
constexpr const char* kOtherLength = "Skutecna delka vety se nerovna delce vety vypoctene !";

// `n` is the field's position as shown to the user, so callers pass the loop index plus 1.
std::string FieldText(int n, const FieldDef& f) {
  return IntText(n, 4) + ". " + f.name + " (" + FieldKindName(f.kind) + IntText(f.size, 4) + ")";
}

bool SameName(const std::string& a, const std::string& b) {
  return UpperCz(a) == UpperCz(b);
}

}  // namespace

bool FieldsMatchDef(const std::vector<FieldDef>& fields, const std::string& shown,
                    const std::string& def_path) {
  std::vector<FieldDef> expected;
  {
    // The Def is read into a local model, so the check does not disturb a model that others are
    // using.
    DefInfo model;
    if (!ReadDefInto(def_path, model)) return false;
    expected = FieldsFromDef(model);
  }
  const int count = static_cast<int>(fields.size());
  const int wanted = static_cast<int>(expected.size());
  // Equal counts are a precondition of the loop below, which indexes both lists with the same `i`.
  if (count != wanted) {
    InfoBox(shown + ":" + IntText(count, 6) + "\r" + def_path + ":" + IntText(wanted, 6) + "\r\r" +
            kOtherWords);
    return false;
  }
  for (int i = 0; i < count; ++i) {
    const FieldDef& f = fields[static_cast<size_t>(i)];
    const FieldDef& e = expected[static_cast<size_t>(i)];
    // Kind counts as part of the name here: a field differing in both kind and size gets
    // kOtherWords, while size 10 against 12 alone gets kOtherLength.
    const bool same_name = SameName(f.name, e.name) && f.kind == e.kind;
    if (same_name && f.size == e.size) continue;
    InfoBox(shown + ":" + FieldText(i + 1, f) + "\r" + def_path + ":" + FieldText(i + 1, e) + "\r\r" +
            (same_name ? kOtherLength : kOtherWords));
    return false;
  }
  return true;
}

bool TableMatchesDef(const CdsTable& table, const std::string& def_path) {
  return FieldsMatchDef(table.Fields(), table.FileName(), def_path);
}

}  // namespace zorw
