// Owner names and user passwords, kept only as salted hashes.
#ifndef ORVANA_STORE_PASSWORDS_H
#define ORVANA_STORE_PASSWORDS_H

#include <string>
#include <string_view>

namespace vor::store {

// A keyed digest of a file's owner name; the file keeps this, never the name.
std::string OwnerDigest(std::string_view owner);

// True when an 11-byte password field holds the hashed form (marker byte and nine hash characters).
bool IsHashedPassword(const char field[11]);

// Rewrites an 11-byte password field that holds plain text into the hashed form, salted with the
// owner name and the user's name so a backup restores to working passwords. The letters a to z count
// as capitals. An empty field (no password required) and a field already hashed are left as they are.
// Returns false when hashing could not run (out of memory); the field is then zeroed, never left plain.
bool HashPasswordField(std::string_view owner, std::string_view userName, char field[11]);

// True when typed is the password held in field for that user: an empty field accepts anything.
bool CheckPasswordField(std::string_view owner, std::string_view userName, const char field[11],
                        std::string_view typed);

}  // namespace vor::store

#endif  // ORVANA_STORE_PASSWORDS_H
