#include "platform/login/Passwords.h"
#include "frameworkapi/login/LoginFrame.h"
#include "frameworkapi/net/Digests.h"

#include <QPasswordDigestor>
#include <gtest/gtest.h>

namespace tt {
namespace {

/// A hash as the user lists of earlier versions hold it: Qt's PBKDF2 with HMAC-SHA-256.
std::string StoredHash(const std::string& password, const std::string& salt)
{
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, QByteArray::fromStdString(password), QByteArray::fromStdString(salt), 10000, 32);
    return salt + '$' + key.toHex().toStdString();
}

TEST(Passwords, HashesThatUserListsHoldStillMatch)
{
    const std::string salt = "00c0ffee00c0ffee1234567812345678";
    const std::string stored = StoredHash("练习密码", salt);
    EXPECT_TRUE(MatchesPasswordHash("练习密码", stored));
    EXPECT_FALSE(MatchesPasswordHash("练习密玛", stored));
    EXPECT_FALSE(MatchesPasswordHash("", stored));
    // As a start has them: derived on workers ahead of the login, which takes the one with the stored salt.
    platform::DeriveHashesAhead("练习密码", stored);
    EXPECT_TRUE(MatchesPasswordHash("练习密码", stored));
}

TEST(Passwords, ADigestIsTheSameOnlyWhenEveryCharacterIs)
{
    const std::string digest = GetMD5("练习密码");
    std::string lastDiffers = digest, firstDiffers = digest;
    lastDiffers.back() = lastDiffers.back() == '0' ? '1' : '0';
    firstDiffers.front() = firstDiffers.front() == '0' ? '1' : '0';
    const struct {
        std::string_view offered, expected;
        bool same;
    } cases[] = {
        {digest, digest, true},
        {lastDiffers, digest, false},
        {firstDiffers, digest, false},
        {std::string_view(digest).substr(0, 31), digest, false},
        {digest + "0", digest, false},
        {"", "", false},
        {"", digest, false},
        // A zero byte ends no comparison early.
        {std::string_view("ab\0d", 4), std::string_view("ab\0c", 4), false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(SameDigest(test.offered, test.expected), test.same) << test.offered << " / " << test.expected;
}

TEST(Passwords, EachNewHashHasItsOwnSaltAndMatchesItsPassword)
{
    const std::string first = HashPassword("");
    const std::string second = HashPassword("");
    EXPECT_NE(first, second);
    EXPECT_TRUE(MatchesPasswordHash("", first));
    EXPECT_TRUE(MatchesPasswordHash("", second));
    const std::string salt = first.substr(0, first.find('$'));
    EXPECT_EQ(first, StoredHash("", salt));
}

}  // namespace
}  // namespace tt
