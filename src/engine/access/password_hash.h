// Salted, slow password hashes (libsodium crypto_pwhash_str, Argon2id). Only hashes are stored; a
// password is never written to a file, message or log.
#pragma once

#include <cstdint>
#include <string>

namespace zorw {

enum class PasswordHashStrength {
  Interactive,  // crypto_pwhash_OPSLIMIT/MEMLIMIT_INTERACTIVE: the program's setting
  Minimum,      // crypto_pwhash_OPSLIMIT/MEMLIMIT_MIN: for tests only, to keep them fast
};
// Strength of new hashes; verification reads the parameters from the hash itself.
void SetPasswordHashStrength(PasswordHashStrength strength);

// The hash string of a password ("$argon2id$..."); "" when hashing failed (out of memory).
std::string HashPassword(const std::string& password);
// True when `hash` is a valid hash string of `password`; false for anything else.
bool VerifyPassword(const std::string& hash, const std::string& password);
// Verifies `password` against the hash of a secret nobody knows (made once per strength), so that a
// name without a record costs a login as much time as a wrong password and tells nothing.
void VerifyAgainstDummy(const std::string& password);
// Verifications (real or against the dummy) this process has made.
uint64_t PasswordVerifications();
// Overwrites a text holding a password before it is released.
void WipeText(std::string& text);

}  // namespace zorw
