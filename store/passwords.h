// User passwords, kept only as salted hashes.
#ifndef ORVANA_STORE_PASSWORDS_H
#define ORVANA_STORE_PASSWORDS_H

#include <string>
#include <string_view>

namespace vor::store {

// True when an 11-byte password field holds the hashed form (marker byte and nine hash characters).
bool IsHashedPassword(const char field[11]);

// Rewrites an 11-byte password field that holds plain text into the hashed form, salted with the
// owner name and the user's name so a backup restores to working passwords. The letters a to z
// count as capitals. An empty field (no password required) and a field that begins with the marker
// (the hashed form, or a locked one) are left as they are: a typed password never begins with a
// control character. Returns false when hashing could not run (out of memory); the field is then
// zeroed, never left plain.
bool HashPasswordField(std::string_view owner, std::string_view userName, char field[11]);

// Makes the field one that no typed password matches (the marker alone), for a password found in
// plain text where only the hashed form may stand.
void LockPasswordField(char field[11]);

// True when typed is the password held in field for that user: an empty field accepts anything, the
// hashed form only its password. Any other field (plain text planted in a file, a locked field) is
// never accepted, whatever is typed.
bool CheckPasswordField(std::string_view owner, std::string_view userName, const char field[11],
                        std::string_view typed);

}  // namespace vor::store

#endif  // ORVANA_STORE_PASSWORDS_H
