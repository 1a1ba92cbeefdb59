/*
 * Wraps libsodium's password hashing behind plain strings. The strength set here affects new
 * hashes and the choice of dummy; a verification takes its cost from the hash it is given.
 */
#include "access/password_hash.h"

#include <sodium.h>

#include <atomic>
#include <map>
#include <mutex>

namespace zorw {
namespace {

PasswordHashStrength g_strength = PasswordHashStrength::Interactive;
std::atomic<uint64_t> g_verifications{0};

bool SodiumReady() {
  // The static runs sodium_init once; its result 1, already initialised, also counts as ready.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

void SetPasswordHashStrength(PasswordHashStrength strength) {
  g_strength = strength;
}

// Callers must test for "", because an empty hash in a rights record means no password.
std::string HashPassword(const std::string& password) {
  if (!SodiumReady()) return "";
  const bool minimum = g_strength == PasswordHashStrength::Minimum;
  const unsigned long long ops = minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  const size_t mem = minimum ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), ops, mem) != 0) return "";
  return std::string(out);
}

bool VerifyPassword(const std::string& hash, const std::string& password) {
  // The size limit leaves room in the zeroed buffer for the terminating zero that libsodium
  // expects.
  if (!SodiumReady() || hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
  ++g_verifications;
  char buffer[crypto_pwhash_STRBYTES] = {};
  hash.copy(buffer, hash.size());
  return crypto_pwhash_str_verify(buffer, password.data(), password.size()) == 0;
}

void VerifyAgainstDummy(const std::string& password) {
  static std::mutex mutex;
  static std::map<PasswordHashStrength, std::string> dummies;
  std::string dummy;
  {
    // The lock covers making the dummy, so simultaneous first calls make just one; the slow
    // verification runs outside it.
    std::lock_guard guard(mutex);
    std::string& made = dummies[g_strength];
    if (made.empty()) {
      unsigned char secret[32];
      randombytes_buf(secret, sizeof secret);
      std::string text(reinterpret_cast<const char*>(secret), sizeof secret);
      made = HashPassword(text);
      WipeText(text);
    }
    dummy = made;
  }
  (void)VerifyPassword(dummy, password);
}

uint64_t PasswordVerifications() {
  return g_verifications;
}

void WipeText(std::string& text) {
  // Unlike a plain memset before a release, sodium_memzero is not optimised away.
  if (!text.empty()) sodium_memzero(text.data(), text.size());
  text.clear();
}

}  // namespace zorw
