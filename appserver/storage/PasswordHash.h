#pragma once

#include <string>
#include <string_view>

namespace appsv::storage {

// How much work one hash costs. Interactive is what logins use; Minimal is
// for tests and tools that create many throw-away users.
enum class HashCost : unsigned char { Interactive, Moderate, Minimal };

// A salted Argon2id hash in the self-describing text form of libsodium
// ("$argon2id$v=19$m=...,t=...,p=1$salt$hash"). Raises StorageError when the
// library cannot hash (out of memory).
std::string HashPassword(std::string_view password, HashCost cost = HashCost::Interactive);

// The hash of a random password nobody knows, at the cost given: what an
// unknown user's password is checked against.
std::string NewDecoyHash(HashCost cost = HashCost::Interactive);

// True when the password matches the hash; false for a wrong password and for
// a malformed or empty hash.
bool VerifyPassword(std::string_view hash, std::string_view password);

// True when the hash was made with a lower cost than `cost` asks for, so a
// successful login may store a fresh one.
bool HashNeedsRehash(std::string_view hash, HashCost cost = HashCost::Interactive);

} // namespace appsv::storage
