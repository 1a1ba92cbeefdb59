/*
 * Checks that the code lists and templates the document needs are present, then gives the
 * workstation its own copies. Konta takes a longer path: the year's list is copied to a work file,
 * customers and suppliers are appended there, and the result is sorted into the local directory.
 * Each step needs the one before it, and a failed copy ends the preparation with false.
 */
#include "stock/doc_code_lists.h"

#include <string>
#include <vector>

#include "common/copies.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "stock/doc_document.h"
#include "stock/zor_proc.h"
#include "tables/table.h"

namespace zorw {

namespace {

// Appends every row of `source` (code, name) to `target`: the code and, cut to `name_width`, the
// name made of `name_fields` joined with a blank.
void AppendPartners(CdsTable& target, const std::string& source, const std::vector<int>& name_fields,
                    int name_width) {
  CdsTable table("Partner");
  table.SetFileName(source);
  table.SetReadOnly(true);
  // A partner list that cannot be opened adds no rows and is not reported to the caller.
  if (!table.Open()) return;
  for (table.First(); !table.Eof(); table.Next()) {
    std::string name;
    for (size_t i = 0; i < name_fields.size(); ++i) {
      // Fields the table does not have are skipped. For fields 5 and 6 holding Steel and Works the
      // name becomes "Steel Works", cut to the width before it is stored.
      if (name_fields[i] > table.FieldCount()) continue;
      name += (i > 0 ? " " : "") + table.AsString(name_fields[i]);
    }
    target.Append();
    target.SetString(1, table.AsString(1));
    target.SetString(2, name.substr(0, static_cast<size_t>(name_width)));
    target.Post();
  }
  table.Close();
}

}  // namespace

bool PrepareDocumentCodeLists() {
  // The paths returned here are used for both the check and the copying, so both work on the same
  // year lists.
  const std::string matsk = EnsureYearCodeList(MatSkFileName());
  const std::string cinn = EnsureYearCodeList(CinnFileName());
  const std::string konta = EnsureYearCodeList(KontaFileName());
  const std::vector<std::string> needed{DpFileName(),
                                        matsk,
                                        cinn,
                                        konta,
                                        MjFileName(),
                                        MaterFileName(),
                                        PelorCustomersFileName(),
                                        PelorSuppliersFileName(),
                                        DefSoubPath("GenPoh.Def"),
                                        DefSoubPath("Dokl.Def"),
                                        DefSoubPath("DoklP.Def"),
                                        DefSoubPath("DoklZ.Def")};
  for (const std::string& path : needed) {
    if (!FileFound(path)) EndProgram();
  }
  const std::string local = std::string(kLocalCiselDir) + "\\";
  MakeDirPath(kLocalCiselDir);
  // Konta is not in this list because its local file is built separately below.
  const std::vector<std::pair<std::string, std::string>> copies{{DpFileName(), "DP.Cds"},
                                                                {matsk, "MatSk.Cds"},
                                                                {cinn, "Cinn.Cds"},
                                                                {MjFileName(), "MJ.Cds"},
                                                                {MaterFileName(), "Mater.Cds"}};
  for (const auto& [source, name] : copies) {
    if (CopyOneFile(source, local + name, false) != kCopyOk) return false;
  }

  // Konta: the year's list, then customers (code; 5th and 6th fields) and suppliers (code; name).
  const std::string work = "C:\\A_Run\\Work\\DoklKonta.Cds";
  if (CopyOneFile(konta, work, true) != kCopyOk) return false;
  CdsTable table("Konta");
  table.SetFileName(work);
  if (!table.Open()) return false;
  // Names are cut to the size of the list's own second field; 30 serves when the table has fewer
  // than two fields.
  const int width = table.FieldCount() >= 2 ? table.Field(2).size : 30;
  AppendPartners(table, PelorCustomersFileName(), {5, 6}, width);
  AppendPartners(table, PelorSuppliersFileName(), {2}, width);
  // The work table has to be closed before SortCds2 takes the same file as its input.
  if (!table.Close()) return false;
  // With the old file gone, the existence test at the end tells whether this run's sort produced a
  // list.
  DeleteFileQuiet(local + "Konta.Cds");
  ZorProc().SortCds2(work, 1, local + "Konta.Cds", DefSoubPath("Konta.Def"));
  return FileExistsQuiet(local + "Konta.Cds");
}

}  // namespace zorw
