/*
 * Turns a list of chosen field numbers into what the summation needs: the key fields, the numeric
 * fields to total, the slice widths and decimals, and the text of the output definition. All of it
 * comes from the shared definition model, so that model must already describe the input when
 * MakeSumPlan or DefLinesText runs. Field numbers count from 1.
 */
#include "tables/sum_plan.h"

#include "tables/def_file.h"

namespace zorw {

bool WordsInRange(const std::vector<int>& words, int field_count) {
  for (int w : words) {
    if (w < 1 || w > field_count) return false;
  }
  return true;
}

// With words 3, 1 and four fields the result is 3, 1, 2, 4.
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

std::string DefLinesText(const std::vector<int>& fields) {
  const DefInfo& def = DefModel();
  std::string text;
  for (int n : fields) {
    text += def.Lines[static_cast<size_t>(def.FieldLine[static_cast<size_t>(n)])];
    text += "\r\n";
  }
  return text;
}

bool MakeSumPlan(const std::vector<int>& words, SumPlan* plan) {
  const DefInfo& def = DefModel();
  // Checked before the plan is reset, so a refused list leaves the caller's plan as it was.
  if (words.empty() || !WordsInRange(words, def.FieldCount)) return false;
  *plan = SumPlan{};
  plan->key_fields = words;
  std::vector<char> in_key(static_cast<size_t>(def.FieldCount) + 1, 0);
  // A repeated word adds its width each time, in step with key_fields, which keeps the repeat.
  for (int w : words) {
    in_key[static_cast<size_t>(w)] = 1;
    plan->layout.key_len += def.Width[static_cast<size_t>(w)];
  }
  for (int n = 1; n <= def.FieldCount; ++n) {
    if (in_key[static_cast<size_t>(n)] || !IsNumberCode(def.TMS[static_cast<size_t>(n)])) continue;
    plan->num_fields.push_back(n);
    plan->layout.widths.push_back(def.Width[static_cast<size_t>(n)]);
    plan->layout.decimals.push_back(CodeDecimals(def.TMS[static_cast<size_t>(n)]));
  }
  std::vector<int> lines = plan->key_fields;
  lines.insert(lines.end(), plan->num_fields.begin(), plan->num_fields.end());
  plan->out_def = DefLinesText(lines);
  return true;
}

}  // namespace zorw
