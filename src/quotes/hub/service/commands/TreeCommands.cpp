// The trees from which a market, a class or a report date is chosen. Item data are `std::intptr_t`.

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/framework/Language.h"
#include "quotes/hub/api/ClassServices.h"
#include "quotes/hub/api/OwnIndexes.h"
#include "quotes/hub/service/commands/Commands.h"

namespace tt::quotes {
namespace {

// Item data tell the tree's user what was chosen. Market 3 is stored as 1003, so kMarketCount must
// stay at or below 100 or a market would collide with the item for all markets. 999999 cannot
// equal a report's year and month, as its last two digits would be month 99.
constexpr std::intptr_t kAllMarketsItem = 1100, kFirstMarketItem = 1000, kLatestReportItem = 999999;

void CreateMarketTree(CTreeCtrl& tree, int)
{
    const HTREEITEM root =
        tree.InsertItem(GetVFCLanguageString(TextGroup::Service, "深沪证券交易所"), 0, kAllMarketsItem);
    for (int market = 0; market < kMarketCount; ++market) {
        // Markets not in use and local ones get no item.
        if (const VQKrvSystemSet_SSE& settings = Engine().MarketSet(market); settings.inUse && !settings.local)
            tree.InsertItem(settings.fullName, root, kFirstMarketItem + market);
    }
    tree.Expand(root);
}

void CreateHBDDateTree(CTreeCtrl& tree, int)
{
    // The texts are keys for the language table as well as formats, so each is translated first
    // and given its year afterwards.
    constexpr std::pair<int, std::string_view> kReports[] = {
        {12, "%ld年年报"}, {9, "%ld年9月季报"}, {6, "%ld年中报"}, {3, "%ld年3月季报"}};
    HTREEITEM yearItem =
        tree.InsertItem(GetVFCLanguageString(TextGroup::Service, "最新基本资料"), 0, kLatestReportItem);
    // `month` holds year and month, and each step goes back one year, beginning with last year. On
    // 20240515 it starts at 202305 and ends with 199005. In a January the last step is 199101,
    // because 199001 fails the test.
    for (int month = Clock::Today() / 100 - 100; month > 199001; month -= 100) {
        const std::intptr_t year = month / 100;
        // A year's own item carries 0, which sets it apart from its reports: the 2023 annual
        // report carries 202312.
        yearItem = tree.InsertItem(Format("%ld年", year), 0, std::intptr_t{0});
        for (const auto& [reportMonth, text] : kReports)
            tree.InsertItem(Format(GetVFCLanguageString(TextGroup::Service, text), year), yearItem,
                            year * 100 + reportMonth);
    }
    tree.Expand(yearItem);
}

/// The class trees that were filled, each with its options.
using FilledTrees = std::map<HWND, int>;

void UpdateStockTypeTree(FilledTrees& trees)
{
    // Handles that no longer lead to a window are dropped before the loop, so the map does not
    // keep trees that were closed.
    std::erase_if(trees, [](const auto& entry) { return !CWnd::FromHandle(entry.first); });
    for (const auto& [handle, options] : trees) {
        if (auto* tree = dynamic_cast<CTreeCtrl*>(CWnd::FromHandle(handle)))
            FillClassTree(nullptr, *tree, options);
    }
}

}  // namespace

void AddTreeCommands(CommandTable& commands)
{
    // Both class tree commands capture this pointer. The first records a tree, the second refills
    // the recorded ones, and the map lives as long as either command does.
    const auto trees = std::make_shared<FilledTrees>();
    commands.insert({
        FillMarketTree.Serve(CreateMarketTree),
        FillBaseDateTree.Serve(CreateHBDDateTree),
        FillStockTypeTree.Serve([trees](CTreeCtrl& tree, int, int, int options) {
            (*trees)[tree.GetSafeHwnd()] = options;
            // The options were stored just before under the tree's handle. Filling the same tree
            // again replaces them, so a later update uses the latest options.
            FillClassTree(nullptr, tree, options);
        }),
        UpdateStockTypeTrees.Serve([trees] { UpdateStockTypeTree(*trees); }),
    });
}

}  // namespace tt::quotes
