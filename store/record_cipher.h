// The owner key of a protected data file: derived from its owner name, it proves the name at open
// and seals every record the file keeps.
//
// The security file is the one protected file. Its records are sealed here, above the storage
// engine, so that every engine (SQLite now, PostgreSQL later) keeps them in the same form and an
// engine only ever sees sealed bytes. A sealed record is laid out as
//
//   [key prefix][nonce, 24 bytes][the whole record enciphered, then the 16-byte tag]
//
// The key prefix holds the fields of key 0 (texts cut at their terminator, zero-filled), at the
// places the record has them, so the engine's key columns, lookups and walks work on sealed rows
// unchanged. Everything else (password, rights, dates) exists on disk only enciphered
// (XChaCha20-Poly1305 with a fresh random nonce per write). The associated data is the file's
// identity (random, made with the file) and the key prefix: a sealed record moved to another
// user's row, or copied in from another file, fails to open.
#ifndef ORVANA_STORE_RECORD_CIPHER_H
#define ORVANA_STORE_RECORD_CIPHER_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "key_codec.h"
#include "status.h"

namespace vor::store {

inline constexpr size_t kOwnerSaltBytes = 16;
inline constexpr size_t kFileIdentityBytes = 16;
inline constexpr size_t kSealNonceBytes = 24;
inline constexpr size_t kSealTagBytes = 16;
// The status of a sealed record that fails to open: to its reader a damaged record, like any other
// the file cannot give back.
inline constexpr Status kStatusRecordNotAuthentic = kStatusIoError;

// The owner key is Argon2id (libsodium crypto_pwhash) of the owner name with the file's salt, at
// these limits: about 75 ms and 64 MiB, paid once per process for each file (the key is then kept
// in memory until ForgetOwnerKeys). Guessing an owner name costs an attacker the same per guess.
inline constexpr unsigned long long kOwnerKeyOpsLimit = 2;  // crypto_pwhash_OPSLIMIT_INTERACTIVE
inline constexpr size_t kOwnerKeyMemLimit =
    64u * 1024u * 1024u;  // crypto_pwhash_MEMLIMIT_INTERACTIVE

// The salt for the owner key of a file about to be protected with owner: the salt of an owner key
// this process holds for that name already (the file it replaces during a restore, or made before),
// so the key is not derived a second time; otherwise a fresh random salt. Files sharing a salt
// share the key but never their records, which are bound to each file's own identity.
std::string OwnerSaltFor(std::string_view owner);

// A fresh random identity for a file being protected.
std::string NewFileIdentity();

// The check value a protected file keeps in place of its owner name: a MAC of a constant under the
// owner key, so an owner name is verified only by paying for the key. 0 and *value set; 30 when
// salt is not a salt of ours (a damaged or edited file); 1002 when Argon2id could not get memory.
[[nodiscard]] Status OwnerCheckValue(std::string_view owner, std::string_view salt,
                                     std::string* value);

// True when stored, the owner row of a file from the store before owner keys, is the fast keyed
// digest that store kept of owner. Used only to recognise such a file for its one conversion.
bool MatchesPlainFileOwnerDigest(std::string_view owner, std::string_view stored);

// Whether owner opens a file, from what the file keeps of its owner: an unprotected file
// (hasOwner false) only with no owner, a protected one only with the owner name whose owner key
// gives its check value ownerDigest, or (ownerSalt empty: a file of the store before owner keys)
// whose fast digest it kept. 0, 51, or the status of the key derivation.
[[nodiscard]] Status CheckFileOwner(bool hasOwner, std::string_view ownerSalt,
                                    std::string_view ownerDigest, std::string_view owner);

// What a file being protected for owner keeps: its salt, a fresh identity and the check value.
struct OwnerRows {
  std::string salt;
  std::string identity;
  std::string check;
};
// Makes the rows for owner. 0, or the status of the key derivation.
[[nodiscard]] Status MakeOwnerRows(std::string_view owner, OwnerRows* rows);

// Wipes every owner key kept in memory (the store is stopping).
void ForgetOwnerKeys();

// Seals and opens the records of one protected file.
class RecordCipher {
 public:
  // The cipher of the file with this salt and identity, opened with owner; key0 is the file's key 0
  // and recordLength the length of its records as callers see them. 0 and *cipher set; otherwise
  // the status of OwnerCheckValue, 30 for an identity not ours, or 27 when key 0 is not a prefix of
  // the record.
  [[nodiscard]] static Status ForFile(std::string_view owner, std::string_view salt,
                                      std::string_view identity, const KeyLayout& key0,
                                      size_t recordLength, std::optional<RecordCipher>* cipher);

  RecordCipher(const RecordCipher& other) = default;
  RecordCipher& operator=(const RecordCipher& other) = default;
  ~RecordCipher();

  // Bytes of one sealed record of a file with this key 0 and record length: the key prefix, the
  // nonce, the record and the tag. 0 when key 0 is not a prefix of the record.
  static size_t SealedLength(const KeyLayout& key0, size_t recordLength);
  size_t sealedLength() const {
    return prefixLength_ + kSealNonceBytes + recordLength_ + kSealTagBytes;
  }
  size_t recordLength() const { return recordLength_; }

  // Seals record (recordLength bytes) into sealed (sealedLength bytes) with a fresh nonce.
  void Seal(const uint8_t* record, uint8_t* sealed) const;
  // Opens sealed into record. False when it fails authentication (an edited record, one moved to
  // another key or one from another file) or its key prefix disagrees with the record inside;
  // record is then zero-filled, never a part of what the file held.
  [[nodiscard]] bool Open(const uint8_t* sealed, uint8_t* record) const;

  // The file description a protected file is created with: the callers' description with the
  // record length raised to the sealed length; keys stay where they are.
  static std::vector<uint8_t> SealedDescription(std::vector<uint8_t> description,
                                                size_t sealedLength);

 private:
  RecordCipher() = default;
  void KeyPrefix(const uint8_t* record, uint8_t* prefix) const;

  std::array<unsigned char, 32> key_{};
  std::string identity_;
  KeyLayout key0_;
  size_t prefixLength_ = 0;
  size_t recordLength_ = 0;
};

}  // namespace vor::store

#endif  // ORVANA_STORE_RECORD_CIPHER_H
