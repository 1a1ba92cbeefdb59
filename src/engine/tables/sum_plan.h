// The shape of a summation over a Def held in a field model: the key fields (the word list), the
// number fields outside it (in field order), the layout of the projected records the summation
// arithmetic works on, and the Def written for the summed result.
#pragma once

#include <string>
#include <vector>

#include "tables/cds_proc.h"
#include "tables/def_file.h"
#include "tables/sum_core.h"
#include "tables/table.h"

namespace zorw {

// The text shown when a word list names a field the record does not have.
inline constexpr const char* kWordOutOfRange = "Seznam slov obsahuje cislo slova mimo vetu !";

// The text shown when a total does not fit its field (the summation then writes nothing).
std::string TotalTooWideText(const std::string& field_name);

struct SumPlan {
  std::vector<int> key_fields;         // field numbers of the key, in key order
  std::vector<int> num_fields;         // number fields ("N..") that are not in the word list, in field order
  std::vector<std::string> num_names;  // the names of the number fields
  SumLayout layout;                    // key slices, then the number slices
  std::string out_def;                 // Def lines of the key fields, then of the number fields
};

// The plan over the Def in `def`; false when the word list is empty or names a field the Def does not
// have.
bool MakeSumPlan(const std::vector<int>& words, const DefInfo& def, SumPlan* plan);
// The same over the Def in the shared field model.
bool MakeSumPlan(const std::vector<int>& words, SumPlan* plan);

// Def lines (characters 1-80 of each field's line in `def`) of `fields` in the given order, CR LF
// terminated.
std::string DefLinesText(const std::vector<int>& fields, const DefInfo& def);
// The word-list fields, then every other field in field order.
std::vector<int> KeyFirstOrder(const std::vector<int>& words, int field_count);
// True when every word is a field number of a Def with `field_count` fields.
bool WordsInRange(const std::vector<int>& words, int field_count);

// The word list of the engine's parameter block (at most 200 words).
std::vector<int> WordList(const TCdsProc& proc);
// The checks of an input with `fields` against the Def in the block's field model before a sort or a
// reduction (field count, shown under `count_name`; record length; word numbers), then the word list.
// False after the failing check's message.
bool CheckInputAndWords(const TCdsProc& proc, const std::vector<FieldDef>& fields,
                        const std::string& count_name, std::vector<int>* words);

}  // namespace zorw
