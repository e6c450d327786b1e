// The commands that open the class resource's dialogs.

#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/classes/ClassResource.h"
#include "quotes/hub/classes/commands/ClassCommands.h"
#include "quotes/hub/classes/views/blocks/BlockInfoView.h"
#include "quotes/hub/classes/views/combination/DialogSetCombination.h"
#include "quotes/hub/classes/views/indexes/DialogCalcIndex.h"
#include "quotes/hub/classes/views/indexes/DialogSetHZ.h"
#include "quotes/hub/classes/views/indexes/OwnIndexMenu.h"
#include "quotes/hub/classes/views/manager/IndexManager.h"
#include "quotes/hub/classes/views/marks/DialogBlockMarks.h"
#include "quotes/hub/classes/views/selection/DialogSetMyInvest.h"
#include "quotes/hub/classes/views/selection/SelectStocks.h"
#include "quotes/hub/classes/views/selfstocks/DialogSelfStocks.h"

namespace tt::quotes {
namespace {

bool OpenManager(ClassType* list, const stock_hq* quote)
{
    CDialog_SelfStocks dialog(list, quote);
    if (dialog.DoModal() != IDOK || !dialog.Chosen())
        return false;
    if (list)
        *list = *dialog.Chosen();
    return true;
}

std::optional<Stocks> ChooseStocks(std::span<const VQSTOCKCODETABLE_SAVE> chosen, CWnd* parent, int options)
{
    CDialog_SelectStocks dialog(Stocks(chosen.begin(), chosen.end()), options);
    return dialog.DoModal(parent) == IDOK ? std::optional(dialog.Chosen()) : std::nullopt;
}

void EditMembers(const ClassType& type, bool save)
{
    CPimStockClass* document = Classes().FindClassDocument(type);
    if (!document || document->IsBuiltIn())
        return;
    if (IsDerivedKind(document->info.kind)) {
        CDialog_SetCombination dialog;
        dialog.SetDefinition(document->info.kind, document->info.FindClassTable(type), false);
        if (dialog.DoModal() == IDOK && (document = Classes().FindClassDocument(type)))
            ApplyDefinition(*document, type, dialog);
        return;
    }
    Stocks current;
    const VQINDEX_ClassTable& table = document->info.FindClassTable(type);
    for (const auto& entry : table.datedStocks)
        current.push_back(entry.stock);
    for (const auto& entry : table.stocks)
        current.push_back(entry.stock);
    const auto chosen = ChooseStocks(current, nullptr, 0);
    // The dialog may have outlived the document.
    if (!chosen || !(document = Classes().FindClassDocument(type)))
        return;
    if (document->info.kind == ClassKind::SelfSelected)
        document->SetSelfStocks(*chosen, save);
    else
        document->SetClassStocks(type, *chosen, false);
}

bool AddHolding(const ClassType& type)
{
    CDialog_SetMyInvest dialog;
    if (dialog.DoModal() != IDOK)
        return false;
    CPimStockClass* document = Classes().FindClassDocument(type);
    if (!document || document->IsBuiltIn() || document->info.kind != ClassKind::Investment)
        return false;
    document->info.FindClassTable(type).investments.push_back(dialog.Holding());
    document->Commit();
    return true;
}

bool EditHolding(const ClassType& type, int row)
{
    const CPimStockClass* held = Classes().FindClassDocument(type);
    if (!held || held->IsBuiltIn() || held->info.kind != ClassKind::Investment)
        return false;
    const auto& holdings = held->info.FindClassTable(type).investments;
    if (row < 0 || row >= std::ssize(holdings))
        return false;
    CDialog_SetMyInvest dialog(holdings[row]);
    if (dialog.DoModal() != IDOK)
        return false;
    CPimStockClass* document = Classes().FindClassDocument(type);
    if (!document)
        return false;
    auto& now = document->info.FindClassTable(type).investments;
    if (row >= std::ssize(now))
        return false;
    // The remark stays with the holding.
    VQMYINVEST_SAVE changed = dialog.Holding();
    changed.remarkKey = now[row].remarkKey;
    now[row] = changed;
    document->Commit();
    return true;
}

void EditMarks()
{
    CDialog_SetBlockListColor dialog;
    if (dialog.DoModal() != IDOK)
        return;
    ClassSettings settings = Classes().Settings();
    settings.marks = dialog.Marks();
    Classes().SetSettings(settings);
}

/// The view "所属板块"; with `visibleOnly` only when the user has it in sight.
CVQBlockInfoView* BlockInfoView(bool visibleOnly)
{
    CVQView* view = visibleOnly ? FindVQView(kBlockInfoViewId) : GetVQView(kBlockInfoViewId);
    if (visibleOnly && view && !view->IsWindowVisible())
        return nullptr;
    return dynamic_cast<CVQBlockInfoView*>(view);
}

void ShowBlocks(std::string_view code, std::string_view market, bool visibleOnly)
{
    CVQBlockInfoView::NoteCursorStock(code, market);
    if (CVQBlockInfoView* view = BlockInfoView(visibleOnly))
        view->SetStockCode(code, market);
}

}  // namespace

bool IsOwnIndexCommand(std::uint32_t id)
{
    // One command for each of up to 4096 block analysis documents.
    constexpr std::uint32_t kOwnDocumentCommands = 4096;
    return (id >= CLASS_NEW_BLOCK_INDEX && id <= CLASS_BLOCK_INDEX_TO_HISTORY) ||
           (id >= CLASS_SELECT_OWN_INDEX && id < CLASS_SELECT_OWN_INDEX + kOwnDocumentCommands);
}

CommandValue DoOwnIndexCommand(const ResourceCommand& command)
{
    return RunOwnIndexCommand(command.id);
}

void AddWindowCommands(CommandTable& commands)
{
    commands.insert({
        OpenSelfManager.Serve(OpenManager),
        SelectStocks.Serve(ChooseStocks),
        SetSelfSel.Serve(EditMembers),
        SetSelfSel2.Serve(EditMembers),
        AddInvestment.Serve(AddHolding),
        EditInvestment.Serve(EditHolding),
        EditBlockMarks.Serve(EditMarks),
        BuildOwnIndexMenu.Serve(CreateMyIndexSetMenu),
        AutoRecalcBlockIndexes.Serve(
            [](int) { Classes().OnWindowThread([] { Classes().RecalculateBlockIndexesDaily(); }); }),
        ShowCodeBlocks.Serve([](std::string_view code, std::string_view market) {
            ShowBlocks(code, market, false);
            if (CVQView* view = FindVQView(kBlockInfoViewId))
                ActiveVQView(*view);
        }),
        ShowCodeBlocksIfVisible.Serve(
            [](std::string_view code, std::string_view market) { ShowBlocks(code, market, true); }),
        ShowCodesBlocks.Serve([](StockCodes codes) {
            std::vector<SecurityKey> stocks;
            for (const VQLPARAM_STOCKCODE& code : codes)
                stocks.push_back({code.market.view(), code.code.view()});
            if (CVQBlockInfoView* view = BlockInfoView(false)) {
                view->SetStockCodes(stocks);
                ActiveVQView(*view);
            }
        }),
    });
}

}  // namespace tt::quotes
