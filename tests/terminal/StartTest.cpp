// The plug-ins whose windows the first screen does not show wait until it has been drawn, once a start has seen what
// they register. What asks for one of them meanwhile finds it at once, and the user sees the same terminal.

#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/framework/View.h"
#include "info/companyprofile/api/ProfileCommands.h"
#include "support/terminal/LiveTerminal.h"
#include "trading/arbitrage/indexarbitrage/api/MainView.h"
#include "trading/tickets/stock/api/StockTicket.h"

#include <thread>

namespace tt {
namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::Not;

using Settle = test::LiveTerminal::Settle;

constexpr std::string_view kIndexArbitrageItem = "期现套利  ";

/// Every menu of the frame as a user reads it: each item's text and state, those of its submenus indented below it.
std::string ReadMenus(const CVQMainFrame& frame)
{
    std::string text;
    const auto read = [&](const auto& self, const CMenu& menu, int depth) -> void {
        for (const MenuItem& item : menu.items) {
            text += Format("%*s%s%s%s\n", depth * 2, "", item.text, item.enabled ? "" : " (灰)",
                           item.checked ? " (勾)" : "");
            self(self, item.popup, depth + 1);
        }
    };
    for (const std::string& caption : frame.GetMenuCaptions()) {
        text += caption + "\n";
        read(read, frame.GetMenu(caption), 1);
    }
    return text;
}

/// The descriptions that the terminal keeps of its waiting plug-ins, in its data root.
std::vector<Path> DescriptionFiles()
{
    return ListFiles(DataPath("tmp"), ".described");
}

class Start : public test::UiTest {
protected:
    test::LiveTerminal m_terminal{*this, {.plugins = test::ProgramPlugins(), .waitingPlugins = true}};
};

TEST_F(Start, ALaterPluginsResourceAndMenuItemWorkAtOnceAfterARestartAndTheMenusAreThoseOfAFullStart)
{
    // The first start has no description: it opens every plug-in, as it always did, and describes the later ones.
    EXPECT_THAT(WaitingResourceLibrarys(), IsEmpty());
    const std::string menus = ReadMenus(m_terminal.Frame());
    ASSERT_EQ(DescriptionFiles().size(), 1U);

    m_terminal.Restart({}, Settle::No);
    const auto waiting = WaitingResourceLibrarys();
    EXPECT_THAT(waiting, Contains("libStockTicket.so"));
    EXPECT_THAT(waiting, Contains("libIndexArbitrage.so"));
    EXPECT_EQ(FindVQView(trading::stock::kViewId), nullptr);

    // Another plug-in asks for the stock ticket by name: it is opened then, with those listed before it alone.
    ASSERT_NE(GetResourceClass("StockTicket"), nullptr);
    EXPECT_THAT(WaitingResourceLibrarys(), Not(Contains("libStockTicket.so")));
    EXPECT_THAT(WaitingResourceLibrarys(), Contains("libIndexArbitrage.so"));

    // The user opens the futures-spot arbitrage from the view menu before anything else has run.
    m_terminal.Choose({"查看", kIndexArbitrageItem});
    EXPECT_NE(FindVQView(trading::indexarbitrage::kViewId), nullptr);
    EXPECT_THAT(WaitingResourceLibrarys(), IsEmpty());
    Pump();
    HideVQView(*FindVQView(trading::indexarbitrage::kViewId));
    Pump();
    EXPECT_EQ(ReadMenus(m_terminal.Frame()), menus);
}

TEST_F(Start, AnExtensionPluginThatTheFirstScreenDoesNotShowWaitsTooAndItsKeyOpensItAtOnce)
{
    m_terminal.Restart({}, Settle::No);
    const auto waiting = WaitingResourceLibrarys();
    for (const char* library : {"libCompanyProfile.so", "libPortfolio.so", "libDataKeeper.so", "libHongKongDesk.so"})
        EXPECT_THAT(waiting, Contains(library));
    EXPECT_EQ(FindVQView(profile::kProfileViewId), nullptr);

    // The first key, on the quote list of the first screen: the company profile of its security.
    Press(VK_F10);
    EXPECT_THAT(WaitingResourceLibrarys(), IsEmpty());
    EXPECT_TRUE(WaitUntil([] {
        const CVQView* active = GetActiveVQView();
        return active && active->GetViewID() == profile::kProfileViewId;
    }));
}

TEST_F(Start, ADocumentThatTheUserLeftOpenIsReopenedAfterARestartThoughItsPluginWaits)
{
    AnswerModal([&](CWnd& name) { ClickText(name, "确定"); });
    m_terminal.Choose({"文件", "新建(&N)", "投资管理"});
    ASSERT_TRUE(m_terminal.Sees("账单明细（全部）"));

    // The kinds of document that a plug-in knows are not in its description: its library is opened for the book.
    m_terminal.Restart({}, Settle::No);
    EXPECT_THAT(WaitingResourceLibrarys(), Not(Contains("libPortfolio.so")));
    EXPECT_TRUE(m_terminal.Sees("账单明细（全部）"));
}

TEST_F(Start, ALaterPluginWhoseLibraryChangedSinceItWasDescribedIsOpenedAtTheStartWithThoseBeforeIt)
{
    ASSERT_EQ(DescriptionFiles().size(), 1U);
    const Path described = DescriptionFiles().front();
    const auto kept = ReadFile(described);
    ASSERT_TRUE(kept);

    // As after an update of the futures-spot arbitrage: its file is not the size that the description holds.
    m_terminal.Restart(
        [&] {
            std::string lines;
            for (const std::string_view line : Split(TextOf(*kept), "\n")) {
                auto fields = Split(line, "\t", EmptyPieces::Keep);
                const std::string size = fields[0] == "libIndexArbitrage.so" ? "1" : std::string(fields[2]);
                lines += Format("%s\t%s\t%s", fields[0], fields[1], size);
                for (std::size_t field = 3; field < fields.size(); ++field)
                    lines += Format("\t%s", fields[field]);
                lines += "\n";
            }
            ASSERT_TRUE(ReplaceFile(described, BytesOfAll(lines)));
        },
        Settle::No);
    const auto waiting = WaitingResourceLibrarys();
    ASSERT_FALSE(waiting.empty());
    EXPECT_THAT(waiting, Not(Contains("libStockTicket.so")));
    EXPECT_THAT(waiting, Not(Contains("libIndexArbitrage.so")));
    EXPECT_THAT(waiting, Contains("libStrategyDesk.so"));

    // Its description is made anew, and the next start lets it wait again. A worker that asks for it meanwhile is not
    // kept waiting: it finds nothing, and the opening is left to the window thread.
    Pump();
    m_terminal.Restart({}, Settle::No);
    EXPECT_THAT(WaitingResourceLibrarys(), Contains("libIndexArbitrage.so"));
    std::thread([] { EXPECT_EQ(GetResourceClass("IndexArbitrage"), nullptr); }).join();
    EXPECT_THAT(WaitingResourceLibrarys(), Contains("libIndexArbitrage.so"));
    Pump();
    EXPECT_NE(GetResourceClass("IndexArbitrage"), nullptr);
    const auto again = ReadFile(described);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *kept);
}

}  // namespace
}  // namespace tt
