#include "platform/login/Passwords.h"

#include "base/Log.h"
#include "base/Text.h"
#include "frameworkapi/login/LoginFrame.h"

#include <QEventLoop>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <qt6keychain/keychain.h>

namespace tt {
namespace {

constexpr int kHashRounds = 10000;
constexpr int kHashBytes = 32;

std::string HashWith(std::string_view password, const std::string& salt)
{
    const QByteArray key =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, QByteArray::fromStdString(std::string(password)),
                                           QByteArray::fromStdString(salt), kHashRounds, kHashBytes);
    return salt + '$' + key.toHex().toStdString();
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
    QRandomGenerator& random = *QRandomGenerator::system();
    return HashWith(password, Format("%016x%016x", random.generate64(), random.generate64()));
}

bool MatchesPasswordHash(std::string_view password, std::string_view hash)
{
    return HashWith(password, std::string(hash.substr(0, hash.find('$')))) == hash;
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
