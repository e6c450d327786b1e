// A list of the user's, saved behind a moment after each change, while the program is killed: the file read back is
// the last version that was written, whole.

#include "ClassTest.h"
#include "base/WriteBehind.h"
#include "support/saves/KilledSaves.h"

namespace tt::quotes {
namespace {

using ClassKills = ClassTest;

constexpr std::string_view kList = "自选K";
constexpr std::string_view kMembers = "abcdef";

/// Version n: its members run from a letter that moves with n, and each has the remark "第n版".
std::string MembersOf(int version)
{
    const std::size_t first = version % kMembers.size();
    const std::size_t count = 1 + version % (kMembers.size() - 1);
    std::string members;
    for (std::size_t n = 0; n < count; ++n)
        members += kMembers[(first + n) % kMembers.size()];
    return members;
}

std::string RemarkOf(int version)
{
    return Format("第%d版：看好其中长线走势，逢低分批吸纳。", version);
}

TEST_F(ClassKills, ATimedSaveThatIsKilledLeavesTheLastListWhole)
{
    const Path file = DataPath(CPimStockClass::UserFile(kList, ClassKind::SelfSelected));
    const auto save = [&](int version) {
        // The child's own list, changed as the user does and saved as a moment after the change does.
        static CPimStockClass& list = *CPimStockClass::OpenOrCreateUserList(kList, ClassKind::SelfSelected);
        ASSERT_TRUE(list.SetClassStocks(list.info.own.type, StocksOf(Codes(MembersOf(version))), false));
        for (VQINDEX_StockCode_Self& member : list.info.own.datedStocks)
            member.remarkKey = list.info.AddRemark(RemarkOf(version));
        list.Commit();
        ASSERT_TRUE(list.SaveVQDocumentBehind());
        WriteBehind::Shared().WaitFor(file);
    };
    const auto readBack = [&]() -> std::optional<int> {
        CPimStockClass list;
        if (!list.OpenVQDocument(CPimStockClass::UserFile(kList, ClassKind::SelfSelected)))
            return std::nullopt;
        const auto& members = list.info.own.datedStocks;
        const std::string_view remark = members.empty() ? "" : list.info.GetRemarkText(members[0].remarkKey);
        const auto number = remark.starts_with("第")
                                ? ParseInt(remark.substr(std::string_view("第").size(), remark.find("版") - 2))
                                : std::nullopt;
        if (!number)
            return std::nullopt;
        const int version = static_cast<int>(*number);
        std::string letters;
        for (const VQINDEX_StockCode_Self& member : members) {
            if (list.info.GetRemarkText(member.remarkKey) != RemarkOf(version))
                return std::nullopt;
            letters += static_cast<char>('a' + ToInt(member.stock.code.view()) - 1);
        }
        return letters == MembersOf(version) ? std::optional(version) : std::nullopt;
    };
    test::KillWhileSaving({.save = save, .readBack = readBack, .startsThreads = true}, 100);
}

}  // namespace
}  // namespace tt::quotes
