// The check of a table against the layout of its Def: an operation on stock data uses a table only
// when its fields are the ones a table made from the Def has (count, names, kinds and sizes), so a
// table of another kind (a balance table named as a movement file, a damaged or foreign table) is
// refused with the engine's message instead of being read or written as if it fitted.
#pragma once

#include <string>
#include <vector>

#include "tables/table.h"

namespace zorw {

// True when `fields` are those of a table made from the Def `def_path` (MakeTable): the same count,
// and field by field the name (compared without regard to case), text or memo as the type code says,
// and the Def width as size. Otherwise an information box and false: for another count the file's
// and the Def's counts with "Skutecny pocet slov vety se nerovna poctu slov vypocitanemu !"; for
// another field the file's and the Def's field with the same text, or with "Skutecna delka vety se
// nerovna delce vety vypoctene !" when only its size differs. `shown` names the file in the box. A
// Def that cannot be read is reported by the Def reader (false). The shared field model is left as
// it was.
bool FieldsMatchDef(const std::vector<FieldDef>& fields, const std::string& shown,
                    const std::string& def_path);

// The same for an open table, named by its file name.
bool TableMatchesDef(const CdsTable& table, const std::string& def_path);

}  // namespace zorw
