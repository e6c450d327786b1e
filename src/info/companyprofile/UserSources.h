#pragma once

// The user's own sources of company texts: for each market a folder below the data root and an extension, so that a
// security's text is "<folder>\<code>.<extension>", read whole or through an index of its parts.

#include "base/FixedText.h"
#include "info/infocenter/api/InfoRecords.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tt {
class CWnd;
}

namespace tt::profile {

#pragma pack(push, 1)
/// One source, as the user's document keeps it.
struct UserSource {
    static constexpr std::size_t kMarkets = 24;
    struct Market {
        FixedText<80> folder;    ///< below the data root
        FixedText<4> extension;  ///< such as "TXT" or "F10"
    };
    std::uint8_t readerKind = 0;  ///< the layout of an index file, by the information module's kinds
    std::uint8_t reserved[3] = {};
    FixedText<32> name;
    std::int32_t format = 0;  ///< `kTextFiles` or `kIndexFiles`
    std::int32_t inUse = 0;
    std::array<Market, kMarkets> markets{};
};
#pragma pack(pop)
static_assert(sizeof(UserSource) == 2060 && offsetof(UserSource, markets) == 44);

inline constexpr int kTextFiles = 0, kIndexFiles = 1;
inline constexpr std::size_t kMostUserSources = 20;
using UserSources = std::array<UserSource, kMostUserSources>;
/// The section of source n is 121 + n in a stock's tree, and 1000 more in a fund's.
inline constexpr int kFirstUserSource = 121;

/// Whether a section (of either tree) is a user source's; its source's place then is `UserSourceOf`.
constexpr bool IsUserSource(int section)
{
    const int place = section % 1000 - kFirstUserSource;
    return section > 0 && place >= 0 && place < static_cast<int>(kMostUserSources);
}
constexpr int UserSourceOf(int section)
{
    return section % 1000 - kFirstUserSource;
}

/// "来源①--name": the tree's name of source n.
std::string UserSourceCaption(int place, const UserSource& source);
/// The stored path of a security's text in the source: empty when the source has no folder in that market, or when
/// the folder or the code would not make a plain path below the data root.
std::string UserSourcePath(const UserSource& source, int market, std::string_view code);
/// Whether a security's text in the source is read through an index of its parts.
bool ReadsIndex(const UserSource& source, std::string_view path);

/// The stored path ("..\\<folder>\\<code>.<extension>") of a security's file in one of the installation's
/// information sources, which come with the quotes: empty when the source has no folder in that market, or when the
/// folder or the code would not make a plain path below the data root.
std::string QuoteSourcePath(const info::InfoSourceRecord& source, int market, std::string_view code);
/// Whether a security's file of such a source is an index of its texts rather than a text of its own.
bool IsIndexFile(std::string_view path);

/// Lets the user name the source and set its folders; false when cancelled.
bool EditUserSourceDialog(CWnd* owner, UserSource& source);

}  // namespace tt::profile
