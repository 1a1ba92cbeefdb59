/*
 * Holds the run's single login identity, created at the first call.
 */
#include "config/login_identity.h"

namespace zorw {

LoginIdentity& CurrentIdentity() {
  static LoginIdentity identity;
  return identity;
}

}  // namespace zorw
