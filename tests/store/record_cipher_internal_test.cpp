// record_cipher_internal_test.cpp: sealed records and owner check values, below the keyed files.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "record_cipher.h"

namespace vor::store {
namespace {

constexpr size_t kRecordLength = 90;

// Key 0 of the security file: the 31-byte name at the start of the record.
KeyLayout NameKey() {
  KeyLayout key;
  key.segments.push_back(KeySegment{.offset = 0, .length = 31, .text = true});
  return key;
}

// Builds a record whose key field differs from a cleanly zeroed one. For "Alice", bytes 0 to 4
// hold the name, 5 is the terminator, 6 is 0x77, 7 to 30 are zero and the rest is fill. The
// clearing must come before the copy. The name may have at most 29 characters, or the 0x77 would
// land outside the 31-byte key.
std::vector<uint8_t> Record(const char* name, uint8_t fill) {
  std::vector<uint8_t> record(kRecordLength, fill);
  std::memset(record.data(), 0, 31);
  std::memcpy(record.data(), name, std::strlen(name));
  record[std::strlen(name) + 1] = 0x77;  // a byte after the terminator is not part of the key
  return record;
}

RecordCipher Cipher(const std::string& owner, const std::string& salt,
                    const std::string& identity) {
  std::optional<RecordCipher> cipher;
  // EXPECT is used because the ASSERT macros return without a value, which does not compile in a
  // function that returns a cipher.
  EXPECT_EQ(RecordCipher::ForFile(owner, salt, identity, NameKey(), kRecordLength, &cipher),
            kStatusSuccess);
  return *cipher;
}

class RecordCipherTest : public ::testing::Test {
 protected:
  // Derived owner keys stay held between calls and affect which salt OwnerSaltFor gives, so they
  // are dropped after each test to keep the tests independent of their order.
  void TearDown() override { ForgetOwnerKeys(); }

  const std::string salt_ = std::string(kOwnerSaltBytes, 'S');
  const std::string identity_ = std::string(kFileIdentityBytes, 'I');
};

TEST_F(RecordCipherTest, ASealedRecordOpensToItselfAndShowsOnlyItsKey) {
  const RecordCipher cipher = Cipher("470263", salt_, identity_);
  // The sealed form is the key in the clear, then the nonce, the complete 90-byte record and the
  // tag. The name is thus stored twice, once readable and once enciphered.
  ASSERT_EQ(cipher.sealedLength(), 31 + kSealNonceBytes + kRecordLength + kSealTagBytes);
  EXPECT_EQ(RecordCipher::SealedLength(NameKey(), kRecordLength), cipher.sealedLength());
  const std::vector<uint8_t> record = Record("Alice", 0x5A);
  std::vector<uint8_t> sealed(cipher.sealedLength());
  cipher.Seal(record.data(), sealed.data());

  // The readable key is zero after the terminator: the 0x77 at byte 6 of the record must not show
  // up here, yet it must be back in the opened record, because the enciphered part covers every
  // byte.
  std::vector<uint8_t> prefix(31, 0);
  std::memcpy(prefix.data(), "Alice", 5);
  EXPECT_EQ(std::vector<uint8_t>(sealed.begin(), sealed.begin() + 31), prefix);
  std::vector<uint8_t> opened(kRecordLength, 0);
  ASSERT_TRUE(cipher.Open(sealed.data(), opened.data()));
  EXPECT_EQ(opened, record);

  // A second seal of the same record takes a fresh nonce.
  std::vector<uint8_t> again(cipher.sealedLength());
  cipher.Seal(record.data(), again.data());
  EXPECT_NE(again, sealed);
}

TEST_F(RecordCipherTest, AnyChangedByteOfASealedRecordFailsToOpen) {
  const RecordCipher cipher = Cipher("470263", salt_, identity_);
  const std::vector<uint8_t> record = Record("Alice", 0x00);
  std::vector<uint8_t> sealed(cipher.sealedLength());
  cipher.Seal(record.data(), sealed.data());
  // The loop runs over the readable key, the nonce, the enciphered record and the tag, so changing
  // the name in front is detected just like damage to the rest.
  for (size_t at = 0; at < sealed.size(); ++at) {
    SCOPED_TRACE(at);
    std::vector<uint8_t> edited = sealed;
    edited[at] ^= 0x01;
    // Filled with 0xEE so that the zeros expected below must have been written by Open itself.
    std::vector<uint8_t> opened(kRecordLength, 0xEE);
    EXPECT_FALSE(cipher.Open(edited.data(), opened.data()));
    EXPECT_EQ(opened, std::vector<uint8_t>(kRecordLength, 0)) << "nothing of it is handed out";
  }
}

TEST_F(RecordCipherTest, ASealedRecordOpensOnlyInItsOwnFileUnderItsOwnOwner) {
  const RecordCipher cipher = Cipher("470263", salt_, identity_);
  std::vector<uint8_t> sealed(cipher.sealedLength());
  cipher.Seal(Record("Alice", 0x11).data(), sealed.data());
  struct Case {
    const char* label;
    std::string owner;
    std::string salt;
    std::string identity;
  };
  // Each row changes exactly one of the three inputs, which shows that each of them counts on its
  // own.
  const Case cases[] = {
      {"another owner name", "470264", salt_, identity_},
      {"another salt", "470263", std::string(kOwnerSaltBytes, 'T'), identity_},
      {"another file of the same owner and salt", "470263", salt_,
       std::string(kFileIdentityBytes, 'J')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Building a cipher from the wrong inputs succeeds; the mismatch does not show until Open.
    const RecordCipher other = Cipher(c.owner, c.salt, c.identity);
    std::vector<uint8_t> opened(kRecordLength);
    EXPECT_FALSE(other.Open(sealed.data(), opened.data()));
  }
}

TEST_F(RecordCipherTest, TheOwnerCheckValueTellsOwnerNamesApart) {
  std::string value;
  ASSERT_EQ(OwnerCheckValue("470263", salt_, &value), kStatusSuccess);
  std::string again;
  ASSERT_EQ(OwnerCheckValue("470263", salt_, &again), kStatusSuccess);
  // The same name and salt must always give the same value, or a value stored in a file could not
  // be compared with a later one.
  EXPECT_EQ(again, value);
  std::string other;
  ASSERT_EQ(OwnerCheckValue("470264", salt_, &other), kStatusSuccess);
  EXPECT_NE(other, value);
  ASSERT_EQ(OwnerCheckValue("470263", std::string(kOwnerSaltBytes, 'T'), &other), kStatusSuccess);
  EXPECT_NE(other, value);
  EXPECT_EQ(value.find("470263"), std::string::npos);
  // A salt that is not one of ours is a damaged file, never a check that passes.
  EXPECT_EQ(OwnerCheckValue("470263", "short", &other), kStatusNotAStoreFile);
}

TEST_F(RecordCipherTest, ANewFileTakesTheSaltOfAnOwnerKeyAlreadyHeld) {
  const std::string first = OwnerSaltFor("470263");
  EXPECT_EQ(first.size(), kOwnerSaltBytes);
  EXPECT_NE(OwnerSaltFor("470263"), first) << "nothing held yet: a fresh salt each time";
  std::string value;
  // Computing the check value is what makes the owner's key held together with its salt; asking
  // for a salt, as above, holds nothing. From here on OwnerSaltFor gives this salt back, until
  // ForgetOwnerKeys drops the key and salts are fresh again.
  ASSERT_EQ(OwnerCheckValue("470263", first, &value), kStatusSuccess);
  EXPECT_EQ(OwnerSaltFor("470263"), first);
  EXPECT_NE(OwnerSaltFor("other owner"), first);
  EXPECT_NE(NewFileIdentity(), NewFileIdentity());
  ForgetOwnerKeys();
  EXPECT_NE(OwnerSaltFor("470263"), first);
}

}  // namespace
}  // namespace vor::store
