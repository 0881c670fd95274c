/*
 * Hashes and checks passwords with libsodium's Argon2id, turning a named cost into operation and
 * memory limits. Each public function first makes sure the library is initialised. Salt and limits
 * are inside the hash text, so verifying needs no cost, while hashing and the rehash test do.
 */
#include "appserver/storage/PasswordHash.h"

#include "appserver/storage/StorageError.h"

#include <sodium.h>

namespace appsv::storage {

namespace {

struct Limits {
    unsigned long long Ops;
    std::size_t Mem;
};

Limits LimitsOf(HashCost cost)
{
    switch (cost) {
    case HashCost::Interactive: return { crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE };
    case HashCost::Moderate: return { crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE };
    case HashCost::Minimal: return { crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN };
    }
    // Reached only by a value outside the enumerators, which gets the login cost.
    return { crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE };
}

void EnsureSodium()
{
    // Runs once per process, and a negative result is kept, so every later call throws too.
    static const int ready = sodium_init();
    if (ready < 0)
        throw StorageError(StorageErrorKind::Engine, "libsodium could not be initialised");
}

} // namespace

std::string HashPassword(std::string_view password, HashCost cost)
{
    EnsureSodium();
    Limits limits = LimitsOf(cost);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), limits.Ops, limits.Mem,
            crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw StorageError(StorageErrorKind::Engine, "password hashing failed (out of memory)");
    return out;
}

std::string NewDecoyHash(HashCost cost)
{
    EnsureSodium();
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    // The length is passed along because random bytes may include zeros.
    return HashPassword(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes), cost);
}

bool VerifyPassword(std::string_view hash, std::string_view password)
{
    EnsureSodium();
    // STRBYTES counts the terminating null, so a longer text cannot be a hash.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    std::string text(hash); // libsodium wants a terminated string
    return crypto_pwhash_str_verify(text.c_str(), password.data(), password.size()) == 0;
}

bool HashNeedsRehash(std::string_view hash, HashCost cost)
{
    EnsureSodium();
    Limits limits = LimitsOf(cost);
    std::string text(hash);
    // A text libsodium cannot parse gives -1, which also reads as true.
    return crypto_pwhash_str_needs_rehash(text.c_str(), limits.Ops, limits.Mem) != 0;
}

} // namespace appsv::storage
