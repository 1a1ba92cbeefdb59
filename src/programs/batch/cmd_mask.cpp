// The mask command of zorw-batch: the column mask of the output dialog, its masked copy written to
// the file named.
#include <string>

#include "batch/batch.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/file_system.h"
#include "reports/ses_output.h"

namespace zorw::batch {
namespace {

int RunMask(Context& ctx) {
  ctx.RequireArgs(3);
  const std::string report = ctx.Path(ctx.args[0]);
  const std::string out = ctx.Path(ctx.args[1]);
  const std::string mask = ctx.Text(ctx.args[2]);
  // A mask argument equal to the dialog's prompt text counts as no mask at all, so the command
  // stops before the output guard and before any copy is made.
  if (mask == kMaskPrompt) return ctx.Fail("Maska nebyla zadana, kopie nevznikla !");
  if (!ctx.OutputsAllowed({out}, {report})) return kExitFailed;
  // The masked copy first goes to an intermediate file whose path comes back here; an empty path
  // means there is no copy to go on with.
  const std::string copy = WriteMaskedCopy(report, mask);
  if (copy.empty()) return kExitFailed;
  int error = 0;
  const std::optional<std::string> content = ReadWholeFile(copy, &error);
  // Deleted before the read result is tested, so the intermediate file goes away whether or not it
  // could be read.
  DeleteFileQuiet(copy);
  if (!content) return ctx.Fail("Chyba" + IntText(error, 5) + " -Soubor nelze precist !\rSoubor:  " + copy);
  const int code = WriteFileAtomic(out, *content, false);
  if (code != 0) return ctx.Fail("Chyba" + IntText(code, 5) + " -Soubor nelze vytvorit !\rSoubor:  " + out);
  return kExitOk;
}

BatchCommand reg{"mask", "mask REPORT OUT \"x1/y1 x2/y2\"", {}, RunMask, kNoGate};

}  // namespace
}  // namespace zorw::batch
