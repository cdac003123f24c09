// Owner keys (Argon2id of the owner name), their check values, and sealed records
// (XChaCha20-Poly1305), through libsodium.
#include "record_cipher.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace vor::store {
namespace {

// These asserts tie the sizes spelled out in the header to libsodium's own, since the header does
// not include sodium.h. A mismatch stops the build; otherwise the library would read or write past
// the salt, nonce or tag areas of a record.
static_assert(kOwnerSaltBytes == crypto_pwhash_SALTBYTES);
static_assert(kSealNonceBytes == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
static_assert(kSealTagBytes == crypto_aead_xchacha20poly1305_ietf_ABYTES);

constexpr size_t kKeyBytes = 32;
static_assert(kKeyBytes == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
// Subkeys of the owner key: one seals records, one makes the owner check value.
constexpr char kSubkeyContext[crypto_kdf_CONTEXTBYTES + 1] = "VORSECKY";
// The subkey numbers and the context are part of the file format: changing one gives other keys,
// and existing check values and sealed records would no longer match.
constexpr uint64_t kRecordSubkey = 1;
constexpr uint64_t kCheckSubkey = 2;
constexpr char kCheckConstant[] = "orvana owner check 1";
// Begins the associated data of every sealed record, so a seal of this kind is never taken for
// another.
constexpr char kRecordContext[] = "orvana sealed record 1";
// The key of the fast owner digest the store kept before owner keys; it recognises those files.
constexpr char kPlainFileDigestKey[] = "orvana owner name digest key 01";

// The static initializer runs sodium_init once and keeps its result, a failure included. The call
// gives 0 the first time, 1 when the library was already initialised and -1 on failure, hence the
// test for >= 0.
bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// The keys derived from one owner name and salt, in guarded memory that sodium_free wipes.
struct OwnerKeys {
  unsigned char record[kKeyBytes];
  unsigned char check[kKeyBytes];
};

// Argon2id runs once per owner name and file per process; the keys stay here until the store
// stops. Looked up by a digest, so the map holds no owner name.
std::map<std::string, OwnerKeys*>& KeyCache() {
  // The map owns the allocations. KeysOf hands out plain pointers into them, which are valid only
  // until ForgetOwnerKeys.
  static std::map<std::string, OwnerKeys*> cache;
  return cache;
}

// The salt of the first owner key derived for each owner name (by a digest of the name).
std::map<std::string, std::string>& SaltOfOwner() {
  static std::map<std::string, std::string> salts;
  return salts;
}

// Hashes the owner's length, the owner and then the salt. The length keeps the boundary
// unambiguous: "ab" with "c" and "a" with "bc" would otherwise give one entry. An empty salt gives
// the entry under which SaltOfOwner files the name.
std::string CacheEntry(std::string_view owner, std::string_view salt) {
  unsigned char digest[32];
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, sizeof digest);
  const uint64_t ownerLength = owner.size();
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&ownerLength),
                            sizeof ownerLength);
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(owner.data()),
                            owner.size());
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(salt.data()),
                            salt.size());
  crypto_generichash_final(&state, digest, sizeof digest);
  return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

// The keys of owner and salt, derived on first use. 0, 30 (salt not ours) or 1002.
Status KeysOf(std::string_view owner, std::string_view salt, const OwnerKeys** keys) {
  // crypto_pwhash takes the salt as a bare pointer and reads 16 bytes from it, so the length has
  // to be checked before.
  if (salt.size() != kOwnerSaltBytes) return kStatusNotAStoreFile;
  if (!SodiumReady()) return kStatusMemoryAllocationError;
  const std::string entry = CacheEntry(owner, salt);
  auto found = KeyCache().find(entry);
  if (found != KeyCache().end()) {
    *keys = found->second;
    return kStatusSuccess;
  }
  // Allocated before the slow derivation, so that a shortage of guarded memory shows before the
  // cost is paid.
  auto* made = static_cast<OwnerKeys*>(sodium_malloc(sizeof(OwnerKeys)));
  if (!made) return kStatusMemoryAllocationError;
  unsigned char master[kKeyBytes];
  if (crypto_pwhash(master, sizeof master, owner.data(), owner.size(),
                    reinterpret_cast<const unsigned char*>(salt.data()), kOwnerKeyOpsLimit,
                    kOwnerKeyMemLimit, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    sodium_free(made);
    return kStatusMemoryAllocationError;
  }
  // The record key and the check key are separate subkeys of the master key, so the check value
  // stored in a file is not made with the key that seals its records.
  crypto_kdf_derive_from_key(made->record, sizeof made->record, kRecordSubkey, kSubkeyContext,
                             master);
  crypto_kdf_derive_from_key(made->check, sizeof made->check, kCheckSubkey, kSubkeyContext, master);
  // The master key is not needed once both subkeys exist. sodium_memzero is used because a plain
  // memset of a buffer that is never read again may be optimised away.
  sodium_memzero(master, sizeof master);
  KeyCache().emplace(entry, made);
  // emplace leaves an existing entry alone, so the first salt stays: after keys for salt A and
  // then salt B, OwnerSaltFor still gives A.
  SaltOfOwner().emplace(CacheEntry(owner, {}), std::string(salt));
  *keys = made;
  return kStatusSuccess;
}

}  // namespace

std::string OwnerSaltFor(std::string_view owner) {
  if (!SodiumReady()) return std::string(kOwnerSaltBytes, '\0');
  auto known = SaltOfOwner().find(CacheEntry(owner, {}));
  if (known != SaltOfOwner().end()) return known->second;
  // A fresh salt is not remembered here; KeysOf records it once a key has been derived with it.
  // Two calls before that give two different salts.
  std::string salt(kOwnerSaltBytes, '\0');
  randombytes_buf(salt.data(), salt.size());
  return salt;
}

std::string NewFileIdentity() {
  std::string identity(kFileIdentityBytes, '\0');
  if (SodiumReady()) randombytes_buf(identity.data(), identity.size());
  return identity;
}

Status OwnerCheckValue(std::string_view owner, std::string_view salt, std::string* value) {
  const OwnerKeys* keys = nullptr;
  const Status status = KeysOf(owner, salt, &keys);
  // *value is left as it was when the key cannot be had.
  if (status != kStatusSuccess) return status;
  unsigned char mac[32];
  crypto_generichash(mac, sizeof mac, reinterpret_cast<const unsigned char*>(kCheckConstant),
                     sizeof kCheckConstant - 1, keys->check, sizeof keys->check);
  value->assign(reinterpret_cast<const char*>(mac), sizeof mac);
  return kStatusSuccess;
}

bool MatchesPlainFileOwnerDigest(std::string_view owner, std::string_view stored) {
  if (!SodiumReady()) return false;
  unsigned char digest[32];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(owner.data()),
                     owner.size(), reinterpret_cast<const unsigned char*>(kPlainFileDigestKey),
                     sizeof kPlainFileDigestKey - 1);
  // The length is compared first because sodium_memcmp reads 32 bytes from stored; the comparison
  // itself takes the same time wherever the bytes differ.
  return stored.size() == sizeof digest && sodium_memcmp(digest, stored.data(), sizeof digest) == 0;
}

Status CheckFileOwner(bool hasOwner, std::string_view ownerSalt, std::string_view ownerDigest,
                      std::string_view owner) {
  // A name given for an unprotected file is refused, not ignored.
  if (!hasOwner) return owner.empty() ? kStatusSuccess : kStatusInvalidOwner;
  if (owner.empty()) return kStatusInvalidOwner;
  // An empty salt selects the old digest comparison, which derives no owner key.
  if (ownerSalt.empty()) {
    return MatchesPlainFileOwnerDigest(owner, ownerDigest) ? kStatusSuccess : kStatusInvalidOwner;
  }
  std::string check;
  const Status status = OwnerCheckValue(owner, ownerSalt, &check);
  // A salt of the wrong length counts as a wrong owner here, while a memory failure is passed on,
  // so a correct name is not reported as wrong when memory is short.
  if (status == kStatusNotAStoreFile) return kStatusInvalidOwner;
  if (status != kStatusSuccess) return status;
  return check.size() == ownerDigest.size() &&
                 sodium_memcmp(check.data(), ownerDigest.data(), check.size()) == 0
             ? kStatusSuccess
             : kStatusInvalidOwner;
}

Status MakeOwnerRows(std::string_view owner, OwnerRows* rows) {
  // The salt comes first because the check value depends on it. When the derivation fails, salt
  // and identity are already filled in, so rows is usable only on success.
  rows->salt = OwnerSaltFor(owner);
  rows->identity = NewFileIdentity();
  return OwnerCheckValue(owner, rows->salt, &rows->check);
}

void ForgetOwnerKeys() {
  // Ciphers already made keep working, as each holds its own copy of the record key. Clearing the
  // salts as well means the next file protected for an owner starts from a fresh salt.
  for (auto& [entry, keys] : KeyCache()) sodium_free(keys);
  KeyCache().clear();
  SaltOfOwner().clear();
}

namespace {

// Where the fields of key 0 end: the length of the key prefix. 0 when they do not fit the record.
size_t PrefixLength(const KeyLayout& key0, size_t recordLength) {
  // Takes the furthest end of the segments, not the sum of their lengths, so gaps count: offset 0
  // length 10 and offset 12 length 4 give 16. A key without segments gives 0, like one that does
  // not fit.
  size_t prefixLength = 0;
  for (const KeySegment& segment : key0.segments) {
    prefixLength = std::max<size_t>(prefixLength, size_t{segment.offset} + segment.length);
  }
  return prefixLength > recordLength ? 0 : prefixLength;
}

}  // namespace

size_t RecordCipher::SealedLength(const KeyLayout& key0, size_t recordLength) {
  const size_t prefixLength = PrefixLength(key0, recordLength);
  // With a prefix of 16 and a record of 100 bytes this is 16 + 24 + 100 + 16 = 156.
  return prefixLength == 0 ? 0 : prefixLength + kSealNonceBytes + recordLength + kSealTagBytes;
}

Status RecordCipher::ForFile(std::string_view owner, std::string_view salt,
                             std::string_view identity, const KeyLayout& key0, size_t recordLength,
                             std::optional<RecordCipher>* cipher) {
  // The layout and identity checks come before KeysOf, which may have to run Argon2id.
  const size_t prefixLength = PrefixLength(key0, recordLength);
  if (prefixLength == 0) return kStatusInvalidKeyPosition;
  if (identity.size() != kFileIdentityBytes) return kStatusNotAStoreFile;
  const OwnerKeys* keys = nullptr;
  const Status status = KeysOf(owner, salt, &keys);
  if (status != kStatusSuccess) return status;
  RecordCipher made;
  std::memcpy(made.key_.data(), keys->record, made.key_.size());
  made.identity_.assign(identity);
  made.key0_ = key0;
  made.prefixLength_ = prefixLength;
  made.recordLength_ = recordLength;
  // emplace stores a copy; the destructor of made then wipes the local key. On the earlier returns
  // *cipher is untouched.
  cipher->emplace(made);
  return kStatusSuccess;
}

RecordCipher::~RecordCipher() { sodium_memzero(key_.data(), key_.size()); }

void RecordCipher::KeyPrefix(const uint8_t* record, uint8_t* prefix) const {
  // Zeroing first gives gaps and text tails a fixed value: a 5-byte text "AB\0xy" becomes
  // "AB\0\0\0". Seal and Open must get the same bytes for the same key, or Open's comparison
  // fails.
  std::memset(prefix, 0, prefixLength_);
  for (const KeySegment& segment : key0_.segments) {
    // strnlen stops at the segment's end, so a text that fills its field needs no terminator.
    const size_t length =
        segment.text
            ? strnlen(reinterpret_cast<const char*>(record + segment.offset), segment.length)
            : segment.length;
    std::memcpy(prefix + segment.offset, record + segment.offset, length);
  }
}

namespace {

std::string AssociatedData(const std::string& identity, const uint8_t* prefix,
                           size_t prefixLength) {
  // No separators are needed: the constant and the identity (its length checked in ForFile) have
  // fixed lengths, and the prefix comes last.
  std::string data(kRecordContext, sizeof kRecordContext - 1);
  data += identity;
  data.append(reinterpret_cast<const char*>(prefix), prefixLength);
  return data;
}

}  // namespace

void RecordCipher::Seal(const uint8_t* record, uint8_t* sealed) const {
  // The prefix is written into sealed first because the associated data is read back from there.
  // The two buffers must not overlap, since record is still to be enciphered.
  KeyPrefix(record, sealed);
  unsigned char* nonce = sealed + prefixLength_;
  // Each call draws a new nonce, so sealing the same record twice gives different bytes; it is
  // stored in clear because Open needs it.
  randombytes_buf(nonce, kSealNonceBytes);
  const std::string associated = AssociatedData(identity_, sealed, prefixLength_);
  unsigned long long written = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(
      nonce + kSealNonceBytes, &written, record, recordLength_,
      reinterpret_cast<const unsigned char*>(associated.data()), associated.size(), nullptr, nonce,
      key_.data());
}

bool RecordCipher::Open(const uint8_t* sealed, uint8_t* record) const {
  const unsigned char* nonce = sealed + prefixLength_;
  // Built from the prefix as stored, so a changed prefix or another file's identity makes the tag
  // check fail.
  const std::string associated = AssociatedData(identity_, sealed, prefixLength_);
  unsigned long long read = 0;
  const int rc = crypto_aead_xchacha20poly1305_ietf_decrypt(
      record, &read, nullptr, nonce + kSealNonceBytes, recordLength_ + kSealTagBytes,
      reinterpret_cast<const unsigned char*>(associated.data()), associated.size(), nonce,
      key_.data());
  std::string prefix(prefixLength_, '\0');
  if (rc == 0 && read == recordLength_) {
    // The tag shows that prefix and record were sealed together; recomputing the prefix also shows
    // that the clear key fields are those of the record inside.
    KeyPrefix(record, reinterpret_cast<uint8_t*>(prefix.data()));
    if (std::memcmp(prefix.data(), sealed, prefixLength_) == 0) return true;
  }
  // Both kinds of failure end here, so a record that deciphered but has the wrong prefix is
  // cleared too.
  std::memset(record, 0, recordLength_);
  return false;
}

std::vector<uint8_t> RecordCipher::SealedDescription(std::vector<uint8_t> description,
                                                     size_t sealedLength) {
  // The record length is the first field of the block, 16 bits little-endian.
  if (description.size() >= 2) {
    // Low byte first: a sealed length of 300 is stored as 0x2c, 0x01. A block shorter than two
    // bytes is returned unchanged.
    description[0] = static_cast<uint8_t>(sealedLength & 0xff);
    description[1] = static_cast<uint8_t>((sealedLength >> 8) & 0xff);
  }
  return description;
}

}  // namespace vor::store
