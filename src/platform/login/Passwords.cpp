#include "platform/login/Passwords.h"

#include "base/Log.h"
#include "base/SharedLibrary.h"
#include "base/Text.h"
#include "frameworkapi/login/LoginFrame.h"
#include "frameworkapi/net/Digests.h"
#include "platform/keychain/Keychain.h"

#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <gcrypt.h>

#include <future>
#include <mutex>

namespace tt {
namespace {

constexpr int kHashRounds = 10000;
constexpr int kHashBytes = 32;

/// PBKDF2 with HMAC-SHA-256, as the stored hashes were made.
std::string Derive(std::string_view password, const std::string& salt)
{
    // The first call sets the library up; later ones only compare the version.
    static const bool ready = gcry_check_version(GCRYPT_VERSION) != nullptr;
    QByteArray key(kHashBytes, '\0');
    if (!ready || gcry_kdf_derive(password.data(), password.size(), GCRY_KDF_PBKDF2, GCRY_MD_SHA256, salt.data(),
                                  salt.size(), kHashRounds, key.size(), key.data()) != 0) {
        // The same hash, in ten times as long.
        key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256,
                                                 QByteArray::fromStdString(std::string(password)),
                                                 QByteArray::fromStdString(salt), kHashRounds, kHashBytes);
    }
    return salt + '$' + key.toHex().toStdString();
}

std::string NewSalt()
{
    QRandomGenerator& random = *QRandomGenerator::system();
    return Format("%016x%016x", random.generate64(), random.generate64());
}

/// A hash that a worker derives while the start does other work. `fresh` is one with a new salt, for the next note.
struct Derivation {
    std::string password;
    std::string salt;
    bool fresh = false;
    std::future<std::string> hash;
};

/// Handed from the thread that asks for them to the one that takes them, under their lock.
std::mutex derivationsLock;
std::vector<Derivation> derivations;

void DeriveAhead(std::string_view password, std::string salt, bool fresh)
{
    std::future<std::string> hash =
        std::async(std::launch::async, [password = std::string(password), salt] { return Derive(password, salt); });
    const std::scoped_lock lock(derivationsLock);
    derivations.push_back({std::string(password), std::move(salt), fresh, std::move(hash)});
}

/// The hash derived ahead for this password, if there is one that `wanted` accepts.
std::optional<std::string> TakeDerived(std::string_view password, const std::function<bool(const Derivation&)>& wanted)
{
    std::unique_lock lock(derivationsLock);
    const auto found = std::ranges::find_if(derivations, [&](const Derivation& derivation) {
        return derivation.password == password && wanted(derivation);
    });
    if (found == derivations.end())
        return std::nullopt;
    std::future<std::string> hash = std::move(found->hash);
    derivations.erase(found);
    lock.unlock();
    return hash.get();
}

std::string HashWith(std::string_view password, const std::string& salt)
{
    const auto derived =
        TakeDerived(password, [&](const Derivation& ahead) { return !ahead.fresh && ahead.salt == salt; });
    return derived ? *derived : Derive(password, salt);
}

/// The keychain library's entries.
struct Keychain {
    keychain::RememberEntry* remember = nullptr;
    keychain::ForgetEntry* forget = nullptr;
    keychain::RecallEntry* recall = nullptr;
};

/// Loaded when a password is first remembered, forgotten or recalled, and never unloaded: the keychain's own
/// connections to the desktop may outlive a job.
const Keychain* TheKeychain()
{
    static const auto* keychain =
        new Result<Keychain>(LoadProgramLibrary(TT_KEYCHAIN_LIBRARY, "钥匙串模块", [](EntryFinder& find) {
            return Keychain{find(keychain::kRememberEntry), find(keychain::kForgetEntry), find(keychain::kRecallEntry)};
        }));
    return *keychain ? &**keychain : nullptr;
}

/// Where the keychain keeps the password of this user of this data root.
std::string KeyOf(std::string_view userName)
{
    return DataRoot() / PathFromText(userName);
}

}  // namespace

std::string HashPassword(std::string_view password)
{
    const auto derived = TakeDerived(password, [](const Derivation& ahead) { return ahead.fresh; });
    return derived ? *derived : Derive(password, NewSalt());
}

bool MatchesPasswordHash(std::string_view password, std::string_view hash)
{
    return SameDigest(HashWith(password, std::string(hash.substr(0, hash.find('$')))), hash);
}

void platform::DeriveHashesAhead(std::string_view password, std::string_view hash)
{
    if (!hash.empty())
        DeriveAhead(password, std::string(hash.substr(0, hash.find('$'))), false);
    DeriveAhead(password, NewSalt(), true);
}

void platform::RememberPassword(std::string_view userName, std::string_view password)
{
    if (const Keychain* keychain = TheKeychain())
        keychain->remember(KeyOf(userName), password);
}

void platform::ForgetPassword(std::string_view userName)
{
    if (const Keychain* keychain = TheKeychain())
        keychain->forget(KeyOf(userName));
}

std::string platform::RecallPassword(std::string_view userName)
{
    const Keychain* keychain = TheKeychain();
    return keychain ? keychain->recall(KeyOf(userName)) : std::string();
}

}  // namespace tt
