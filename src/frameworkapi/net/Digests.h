#pragma once

// The digests that the quote servers' logins carry, as 32 hexadecimal digits. Any thread may ask.

#include "base/Export.h"

#include <string>
#include <string_view>

namespace tt {

/// The MD5 digest of a text.
TT_API std::string GetMD5(std::string_view text);
/// Whether an offered digest, password hash or key is the expected one. It takes as long wherever they differ, so that
/// the time of a refusal tells nothing of how near a guess came. An empty one is nobody's.
TT_API bool SameDigest(std::string_view offered, std::string_view expected);
/// That of the current user's name.
TT_API std::string GetUserMD5();
/// That of the password with which the user logged in. It is kept in memory only.
TT_API std::string GetUserPasswordMD5();
/// For the login: keeps the digest of this password.
TT_API void NoteUserPassword(std::string_view password);

}  // namespace tt
