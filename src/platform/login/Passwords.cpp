#include "platform/login/Passwords.h"

#include "base/Log.h"
#include "base/Text.h"
#include "frameworkapi/login/LoginFrame.h"

#include <QEventLoop>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <qt6keychain/keychain.h>

#include <future>
#include <mutex>

namespace tt {
namespace {

constexpr int kHashRounds = 10000;
constexpr int kHashBytes = 32;

std::string Derive(std::string_view password, const std::string& salt)
{
    const QByteArray key =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, QByteArray::fromStdString(std::string(password)),
                                           QByteArray::fromStdString(salt), kHashRounds, kHashBytes);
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

void Run(QKeychain::Job& job, std::string_view userName)
{
    job.setAutoDelete(false);
    job.setKey(QString::fromStdString(DataRoot() / PathFromText(userName)));
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
        LogWarning("无法使用系统钥匙串：%s", FromUtf8(job.errorString().toStdString()));
}

}  // namespace

std::string HashPassword(std::string_view password)
{
    const auto derived = TakeDerived(password, [](const Derivation& ahead) { return ahead.fresh; });
    return derived ? *derived : Derive(password, NewSalt());
}

bool MatchesPasswordHash(std::string_view password, std::string_view hash)
{
    return HashWith(password, std::string(hash.substr(0, hash.find('$')))) == hash;
}

void platform::DeriveHashesAhead(std::string_view password, std::string_view hash)
{
    if (!hash.empty())
        DeriveAhead(password, std::string(hash.substr(0, hash.find('$'))), false);
    DeriveAhead(password, NewSalt(), true);
}

void platform::RememberPassword(std::string_view userName, std::string_view password)
{
    QKeychain::WritePasswordJob job("TradeTerm");
    job.setTextData(QString::fromStdString(ToUtf8(password)));
    Run(job, userName);
}

void platform::ForgetPassword(std::string_view userName)
{
    QKeychain::DeletePasswordJob job("TradeTerm");
    Run(job, userName);
}

std::string platform::RecallPassword(std::string_view userName)
{
    QKeychain::ReadPasswordJob job("TradeTerm");
    Run(job, userName);
    return FromUtf8(job.textData().toStdString());
}

}  // namespace tt
