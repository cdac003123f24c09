// Salted Argon2id hashes of passwords, through libsodium.
#include "passwords.h"

#include <sodium.h>

#include <cstring>

#include "voriobt.h"

namespace vor::store {
namespace {

// Turns a typed password into a marker byte, nine hash characters and a zero, and checks a typed
// one by hashing it again and comparing. The salt is not stored but derived from owner and user
// name, so both paths must pass the same names and the same capitals, and a renamed user's old
// hash no longer matches.
constexpr size_t kFieldSize = 11;
constexpr size_t kHashCharacters = 9;  // marker + 9 characters + terminator fill the 11 bytes
// Exactly 64 characters, one for each six-bit value; reordering them would invalidate every stored
// hash.
constexpr char kAlphabet[] = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

std::string Capitals(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

std::string FieldText(const char field[11]) {
  return std::string(field, strnlen(field, kFieldSize));
}

// The nine characters of the hashed form for a password in capitals; empty when hashing failed.
std::string HashCharacters(std::string_view owner, std::string_view userName,
                           const std::string& password) {
  if (!SodiumReady()) return {};
  unsigned char salt[crypto_pwhash_SALTBYTES];
  crypto_generichash_state state;
  static const char kContext[] = "orvana password salt";
  crypto_generichash_init(&state, nullptr, 0, sizeof salt);
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(kContext), sizeof kContext);
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(owner.data()), owner.size());
  // The zero keeps the names apart: without it, owner AB with user C would give the same salt as A
  // with BC.
  const unsigned char separator = 0;
  crypto_generichash_update(&state, &separator, 1);
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(userName.data()),
                            userName.size());
  crypto_generichash_final(&state, salt, sizeof salt);
  unsigned char hash[crypto_pwhash_BYTES_MIN];
  // The limits and the algorithm shape the result, so changing one makes stored hashes fail.
  if (crypto_pwhash(hash, sizeof hash, password.data(), password.size(), salt,
                    crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                    crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return {};
  }
  std::string out;
  uint64_t bits = 0;
  std::memcpy(&bits, hash, sizeof bits);
  // Nine characters take 54 of the 64 bits, lowest first; six bits of value 12 give 'A'.
  for (size_t i = 0; i < kHashCharacters; ++i) {
    out.push_back(kAlphabet[bits & 63]);
    bits >>= 6;
  }
  return out;
}

}  // namespace

bool IsHashedPassword(const char field[11]) {
  if (field[0] != VOR_PASSWORD_MARKER) return false;
  for (size_t i = 1; i <= kHashCharacters; ++i) {
    // strchr also finds the alphabet's terminator, hence the separate test for zero.
    if (field[i] == 0 || std::strchr(kAlphabet, field[i]) == nullptr) return false;
  }
  return field[kHashCharacters + 1] == 0;
}

bool HashPasswordField(std::string_view owner, std::string_view userName, char field[11]) {
  if (field[0] == 0 || field[0] == VOR_PASSWORD_MARKER) return true;
  const std::string hashed = HashCharacters(owner, userName, Capitals(FieldText(field)));
  // Wiped before the failure test, so no plain text survives either way; the last byte stays zero,
  // as IsHashedPassword requires.
  std::memset(field, 0, kFieldSize);
  if (hashed.empty()) return false;
  field[0] = VOR_PASSWORD_MARKER;
  std::memcpy(field + 1, hashed.data(), kHashCharacters);
  return true;
}

void LockPasswordField(char field[11]) {
  // The zero after the marker fails IsHashedPassword, so every check refuses the field.
  std::memset(field, 0, kFieldSize);
  field[0] = VOR_PASSWORD_MARKER;
}

bool CheckPasswordField(std::string_view owner, std::string_view userName, const char field[11],
                        std::string_view typed) {
  if (field[0] == 0) return true;
  // Only the store writes the hashed form; anything else in the field was put there by hand.
  if (!IsHashedPassword(field)) return false;
  const std::string hashed = HashCharacters(owner, userName, Capitals(typed));
  // The empty test comes first because the comparison reads nine bytes.
  return !hashed.empty() && sodium_memcmp(hashed.data(), field + 1, kHashCharacters) == 0;
}

}  // namespace vor::store
