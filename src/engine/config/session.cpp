/*
 * Gathers the process-wide working context into one Session value and sets it again from such a
 * value, so both functions must cover the same five fields.
 */
#include "config/session.h"

#include "common/data_disk.h"
#include "platform/drives.h"

namespace zorw {

Session SessionOfRun() {
  Session s;
  s.period = CurrentPeriod();
  s.organisation = CurrentOrganisation();
  s.identity = CurrentIdentity();
  s.data_root = DataRoot();
  s.drive_map = DriveMapDir();
  return s;
}

void ApplySession(const Session& session) {
  CurrentPeriod() = session.period;
  CurrentOrganisation() = session.organisation;
  CurrentIdentity() = session.identity;
  SetDataRoot(session.data_root);
  if (!session.drive_map.empty() && session.drive_map != DriveMapDir()) SetDriveMapDir(session.drive_map);
}

}  // namespace zorw
