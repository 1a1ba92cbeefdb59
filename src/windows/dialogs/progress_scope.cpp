/*
 * Looks the strip up anew at both ends, so no pointer is kept between.
 */
#include "dialogs/progress_scope.h"

#include "dialogs/dialogs.h"

namespace zorw {

ProgressScope::ProgressScope() {
  if (TVp* vp = SharedDialogs().vp) vp->ShowProgress();
}

ProgressScope::~ProgressScope() {
  if (TVp* vp = SharedDialogs().vp) vp->CloseProgress();
}

}  // namespace zorw
