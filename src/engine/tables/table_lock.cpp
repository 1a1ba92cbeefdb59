/*
 * Takes a table's writer lock, trying again for as long as the answer is a sharing violation and
 * letting the user decide when to give up.
 */
#include "tables/internal/table_lock.h"

#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace zorw {

int AcquireTableLock(FileWriterLock& lock, const std::string& path) {
  int failures = 0;
  while (true) {
    const int code = lock.TryLock(path);
    // Success and every error except a sharing violation go straight back, without a message.
    if (code != kErrSharingViolation) return code;
    GetClock().Sleep(100);
    // The first question comes after 100 refusals; the count is not reset, so after a yes each
    // further refusal asks again.
    if (++failures < 100) continue;
    const std::string question = "Chyba:" + IntText(code, 5) + "\r\rProgram nemuze otevrit Soubor: \r     " +
                                 path + "\r\rChceme opakovat pokus o otevreni Souboru ?";
    if (!AskYesNo(question, "")) {
      WarnBox("Soubor:\r\r" + ShownPath(path) + "\r\rzapisuje jiny program, operace nebyla provedena !");
      return kErrSharingViolation;
    }
  }
}

}  // namespace zorw
