/*
 * Makes and checks password hashes as libsodium's self-contained strings, which carry their own
 * salt and cost settings. A changed strength therefore affects only hashes made afterwards, and
 * older ones still verify.
 */
#include "access/password_hash.h"

#include <sodium.h>

namespace zorw {
namespace {

PasswordHashStrength g_strength = PasswordHashStrength::Interactive;

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

void SetPasswordHashStrength(PasswordHashStrength strength) {
  g_strength = strength;
}

std::string HashPassword(const std::string& password) {
  // An empty result means failure, either of the library's start or of the hashing itself, for
  // instance when memory runs out.
  if (!SodiumReady()) return "";
  const bool minimum = g_strength == PasswordHashStrength::Minimum;
  const unsigned long long ops = minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  const size_t mem = minimum ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), ops, mem) != 0) return "";
  return std::string(out);
}

bool VerifyPassword(const std::string& hash, const std::string& password) {
  // The hash must leave room for the terminating zero that the zero-filled buffer supplies.
  if (!SodiumReady() || hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
  char buffer[crypto_pwhash_STRBYTES] = {};
  hash.copy(buffer, hash.size());
  return crypto_pwhash_str_verify(buffer, password.data(), password.size()) == 0;
}

void WipeText(std::string& text) {
  if (!text.empty()) sodium_memzero(text.data(), text.size());
  text.clear();
}

}  // namespace zorw
