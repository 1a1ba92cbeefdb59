/*
 * Gets the workstation's code lists ready for the document window. The year's lists are ensured
 * first, since the paths this yields feed both the existence check and the copying that follows.
 * Plain lists are then refreshed one by one into the local directory, while Konta is assembled in
 * a work file from the year's list and the finance partners and then sorted into place. A text
 * record of digests links one run to the next and lets the Konta build be skipped.
 */
#include "stock/doc_code_lists.h"

#include <optional>
#include <string>
#include <vector>

#include "common/content_digest.h"
#include "common/copies.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "platform/file_system.h"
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
  if (!table.Open()) return;
  for (table.First(); !table.Eof(); table.Next()) {
    std::string name;
    for (size_t i = 0; i < name_fields.size(); ++i) {
      // A field number past the table's last field is left out: with {5, 6} and a table of five
      // fields, the name is field 5 alone.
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

// What the workstation's Konta list was built from: a line of path and digest for each of `sources`
// (nullopt when one cannot be read).
std::optional<std::string> SourcesText(const std::vector<std::string>& sources) {
  std::string text;
  for (const std::string& path : sources) {
    const std::optional<std::string> digest = FileDigestText(path);
    // One unreadable source voids the whole text, so the caller can neither reuse the present list
    // nor record a new one.
    if (!digest) return std::nullopt;
    text += path + "\t" + *digest + "\r\n";
  }
  return text;
}

}  // namespace

bool PrepareDocumentCodeLists() {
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
  const std::vector<std::pair<std::string, std::string>> copies{{DpFileName(), "DP.Cds"},
                                                                {matsk, "MatSk.Cds"},
                                                                {cinn, "Cinn.Cds"},
                                                                {MjFileName(), "MJ.Cds"},
                                                                {MaterFileName(), "Mater.Cds"}};
  // Konta is not among these because its local file is more than a copy; it is built below.
  for (const auto& [source, name] : copies) {
    if (RefreshCopy(source, local + name) != kCopyOk) return false;
  }

  // Konta: the year's list, then customers (code; 5th and 6th fields) and suppliers (code; name),
  // built again only when a source or the list itself changed since the record of the last build.
  const std::string built = local + "Konta.Cds";
  const std::optional<std::string> sources =
      SourcesText({konta, PelorCustomersFileName(), PelorSuppliersFileName(), DefSoubPath("Konta.Def")});
  const std::optional<std::string> record = ReadWholeFile(kKontaSources), made = FileDigestText(built);
  // The record must equal the source lines followed by the built list's own digest, so a Konta.Cds
  // altered or deleted locally also leads to a new build.
  if (sources && record && made && *record == *sources + *made + "\r\n") return true;
  // Removed before the build starts: if a later step fails, no record remains and the next call
  // builds again.
  DeleteFileQuiet(kKontaSources);

  const std::string work = "C:\\A_Run\\Work\\DoklKonta.Cds";
  // The partners are appended to a work copy, which leaves the year's own list as it was.
  if (CopyOneFile(konta, work, true) != kCopyOk) return false;
  CdsTable table("Konta");
  table.SetFileName(work);
  if (!table.Open()) return false;
  const int width = table.FieldCount() >= 2 ? table.Field(2).size : 30;
  AppendPartners(table, PelorCustomersFileName(), {5, 6}, width);
  AppendPartners(table, PelorSuppliersFileName(), {2}, width);
  if (!table.Close()) return false;
  // With the old list gone, the existence check after the sort shows whether a new one was made.
  DeleteFileQuiet(built);
  ZorProc().SortCds2(work, 1, built, DefSoubPath("Konta.Def"));
  if (!FileExistsQuiet(built)) return false;
  // The source digests are those taken before the build, so a source that changes meanwhile will
  // not match at the next call. Without them the list is still used, but unrecorded.
  if (const std::optional<std::string> now = FileDigestText(built); sources && now)
    WriteFileAtomic(kKontaSources, *sources + *now + "\r\n", false);
  return true;
}

}  // namespace zorw
