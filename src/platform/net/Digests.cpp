/*
 * Makes MD5 digests as hex text, compares digests, and keeps the digest of the password last
 * noted, under a mutex; until one is noted, that digest is empty.
 */
#include "frameworkapi/net/Digests.h"

#include "frameworkapi/framework/Environment.h"

#include <QCryptographicHash>
#include <mutex>

namespace tt {
namespace {

std::mutex passwordMutex;
std::string passwordDigest;

}  // namespace

std::string GetMD5(std::string_view text)
{
    return QCryptographicHash::hash(QByteArrayView(text.data(), std::ssize(text)), QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

bool SameDigest(std::string_view offered, std::string_view expected)
{
    // An empty expected digest matches nothing, not even an empty offer.
    if (expected.empty() || offered.size() != expected.size())
        return false;
    // Differences are gathered without an early exit, so the time taken does not tell where the
    // first one lies.
    unsigned difference = 0;
    for (std::size_t n = 0; n < expected.size(); ++n)
        difference |= static_cast<unsigned char>(offered[n]) ^ static_cast<unsigned char>(expected[n]);
    return difference == 0;
}

std::string GetUserMD5()
{
    return GetMD5(GetCurrentUser().name);
}

std::string GetUserPasswordMD5()
{
    const std::lock_guard lock(passwordMutex);
    return passwordDigest;
}

void NoteUserPassword(std::string_view password)
{
    const std::lock_guard lock(passwordMutex);
    passwordDigest = GetMD5(password);
}

}  // namespace tt
