// One run's working context as a value: the accounting period, the organisation, the login identity,
// the data-disk root and the drive map. Each program builds one when it starts (zorw-batch after its
// login gate, ZorW after the login) and hands it to the operations it runs: an operation that takes a
// Session reads the period, the organisation, the identity and the data-disk root from it and from no
// process-wide object, so that operations of different sessions may run side by side in one process
// (on threads) and a test needs no global state reset. System paths still resolve through the
// process's one drive map (platform/drives.h, guarded by its own lock); `drive_map` names it.
//
// The process-wide faces (CurrentPeriod(), CurrentOrganisation(), CurrentIdentity(), DataRoot(),
// DriveMapDir()) stay for the windows, which run one session at a time: SessionOfRun() gathers them,
// ApplySession() sets them. The print page settings are a value of the report library and reach the
// report operations by their requests (ReportRequest), not through a Session.
#pragma once

#include <string>

#include "config/login_identity.h"
#include "config/organisation.h"
#include "config/period_state.h"

namespace zorw {

struct Session {
  PeriodState period;         // the accounting period worked in
  Organisation organisation;  // company, administration and centre of ZorInic.TXT
  LoginIdentity identity;     // who runs the operations
  std::string data_root;      // the data-disk root ("D:", "D:\Firma")
  std::string drive_map;      // the drive map directory (host path); empty: the process's

  // {data_root} + tail ("\QZorW\Data\").
  std::string SharedPath(const std::string& tail) const { return data_root + tail; }
};

// The session the process-wide faces hold now.
Session SessionOfRun();
// Sets the process-wide faces from `session` (the program's one session, for its windows); the drive
// map is changed only when the session names another one, so the current directory is kept otherwise.
void ApplySession(const Session& session);

}  // namespace zorw
