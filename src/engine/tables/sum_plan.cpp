/*
 * Turns a word list and a Def into what a summation or reduction needs: the record layout, the
 * field lists and the text of the output Def. Word and field numbers count from 1, so the lookup
 * arrays here have an unused element 0. MakeSumPlan checks the range of the words itself, while
 * DefLinesText indexes directly and relies on its caller having done so.
 */
#include "tables/sum_plan.h"

#include <algorithm>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "tables/def_file.h"

namespace zorw {

std::string TotalTooWideText(const std::string& field_name) {
  return "Soucet pole " + field_name + " se do pole nevejde !";
}

// An empty list passes; callers that need at least one word check that separately.
bool WordsInRange(const std::vector<int>& words, int field_count) {
  for (int w : words) {
    if (w < 1 || w > field_count) return false;
  }
  return true;
}

// ProcSlova is read from index 1. A count of zero or less gives an empty list.
std::vector<int> WordList(const TCdsProc& proc) {
  std::vector<int> words;
  const int count = std::min(proc.ProcSlovCount, 200);
  for (int i = 1; i <= count; ++i) words.push_back(proc.ProcSlova[static_cast<size_t>(i)]);
  return words;
}

// The checks run in a fixed order and stop at the first failure, so one message is shown. `words`
// is left untouched if the field count or length check fails, but is already filled when the range
// check fails.
bool CheckInputAndWords(const TCdsProc& proc, const std::vector<FieldDef>& fields,
                        const std::string& count_name, std::vector<int>* words) {
  const DefInfo& def = proc.Model();
  const int count = static_cast<int>(fields.size());
  if (count != def.FieldCount) {
    InfoBox(count_name + ":" + IntText(count, 6) + "\r" + proc.ProcInDef + ":" + IntText(def.FieldCount, 6) +
            "\r\r" + "Skutecny pocet slov vety se nerovna poctu slov vypocitanemu !");
    return false;
  }
  int measure = 0;
  for (const FieldDef& fd : fields) measure += FieldMeasure(fd);
  if (measure != def.RecLen) {
    InfoBox(proc.ProcIn + ":" + IntText(measure, 6) + "\r" + proc.ProcInDef + ":" + IntText(def.RecLen, 6) +
            "\r\r" + "Skutecna delka vety se nerovna delce vety vypoctene !");
    return false;
  }
  *words = WordList(proc);
  if (!WordsInRange(*words, def.FieldCount)) {
    InfoBox(kWordOutOfRange);
    return false;
  }
  return true;
}

// Words {3, 1} with 4 fields give {3, 1, 2, 4}. Repeated or out-of-range words stay in the result
// as given; only valid ones are marked as used.
std::vector<int> KeyFirstOrder(const std::vector<int>& words, int field_count) {
  std::vector<int> order = words;
  std::vector<char> in_key(static_cast<size_t>(field_count) + 1, 0);
  for (int w : words) {
    if (w >= 1 && w <= field_count) in_key[static_cast<size_t>(w)] = 1;
  }
  for (int n = 1; n <= field_count; ++n) {
    if (!in_key[static_cast<size_t>(n)]) order.push_back(n);
  }
  return order;
}

std::string DefLinesText(const std::vector<int>& fields, const DefInfo& def) {
  std::string text;
  for (int n : fields) {
    // FieldLine translates the field number into an index in Lines.
    text += def.Lines[static_cast<size_t>(def.FieldLine[static_cast<size_t>(n)])];
    text += "\r\n";
  }
  return text;
}

bool MakeSumPlan(const std::vector<int>& words, SumPlan* plan) {
  return MakeSumPlan(words, DefModel(), plan);
}

bool MakeSumPlan(const std::vector<int>& words, const DefInfo& def, SumPlan* plan) {
  // Tested before `*plan` is reset, so a refused list leaves the caller's plan as it was.
  if (words.empty() || !WordsInRange(words, def.FieldCount)) return false;
  *plan = SumPlan{};
  plan->key_fields = words;
  std::vector<char> in_key(static_cast<size_t>(def.FieldCount) + 1, 0);
  for (int w : words) {
    in_key[static_cast<size_t>(w)] = 1;
    // A word listed twice adds its width twice, matching its two entries in key_fields.
    plan->layout.key_len += def.Width[static_cast<size_t>(w)];
  }
  for (int n = 1; n <= def.FieldCount; ++n) {
    // Fields that are neither key nor number are left out of the plan and of the output Def.
    if (in_key[static_cast<size_t>(n)] || !IsNumberCode(def.TMS[static_cast<size_t>(n)])) continue;
    // These four lists grow together: an overflow index from the summation picks the name in
    // num_names.
    plan->num_fields.push_back(n);
    plan->num_names.push_back(def.FieldName(n));
    plan->layout.widths.push_back(def.Width[static_cast<size_t>(n)]);
    plan->layout.decimals.push_back(CodeDecimals(def.TMS[static_cast<size_t>(n)]));
  }
  std::vector<int> lines = plan->key_fields;
  lines.insert(lines.end(), plan->num_fields.begin(), plan->num_fields.end());
  plan->out_def = DefLinesText(lines, def);
  return true;
}

}  // namespace zorw
