/*
 * Builds the menu of the user's block analysis documents and carries out its commands, including
 * the dialog for the background settings. A document has no id of its own: its place in
 * OwnDocuments is added to CLASS_SELECT_OWN_INDEX when the menu is built, and RunOwnIndexCommand
 * builds the list again to turn the id back into a document. Both sides therefore depend on the
 * same filter and the same order.
 */
#include "quotes/hub/classes/views/indexes/OwnIndexMenu.h"

#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/OwnIndexes.h"
#include "quotes/hub/classes/ClassResource.h"
#include "quotes/hub/classes/views/indexes/DialogCalcIndex.h"
#include "quotes/hub/classes/views/indexes/DialogSetHZ.h"

namespace tt::quotes {
namespace {

constexpr int kMostOwnDocuments = 4096;
/// The day's own-index data become history only after the close.
constexpr int kHistoryAfter = 150000;
constexpr int kOwnIndexHistory = 5;

/// The user's block analysis documents, in the order of the menu.
std::vector<CPimStockClass*> OwnDocuments()
{
    std::vector<CPimStockClass*> documents;
    for (CPimStockClass* document : Classes().Documents()) {
        if (document->info.kind == ClassKind::BlockIndex && !document->info.system && !document->IsBuiltIn())
            documents.push_back(document);
    }
    return documents;
}

}  // namespace

CDialog_SetMyIndexProcessor::CDialog_SetMyIndexProcessor()
    : CVQDialog(ClassText("板块分析后台设置")), m_settings(Classes().Settings())
{
    RegisterLanguageKeyID(ClassTextGroup::Words);
    SetButtons("(&O)确定", "(&C)取消");
    // An interval outside 0 to kLongestInterval is replaced by the default here, before the combo
    // box is bound to it.
    if (m_settings.dynIndexInterval < 0 || m_settings.dynIndexInterval > ClassSettings::kLongestInterval)
        m_settings.dynIndexInterval = ClassSettings::kDefaultInterval;
}

void CDialog_SetMyIndexProcessor::OnInitDialog(Form& form)
{
    ClassSettings& settings = m_settings;
    // Both conditions read the flags anew on each call. They capture a reference that is bound to
    // the member m_settings, not to a local copy, so they remain valid after this function has
    // returned.
    const auto daily = [&settings] { return (settings.blockIndexAutoFlags & ClassSettings::RecalculateDaily) != 0; };
    const auto live = [&settings] { return (settings.dynIndexFlags & ClassSettings::CalculateLive) != 0; };
    form.Row().Bit(ClassText("清盘时自动计算所有指数"), &settings.blockIndexAutoFlags, ClassSettings::RecalculateDaily);
    form.Row()
        .Bit(ClassText("清盘计算时通知我"), &settings.blockIndexAutoFlags, ClassSettings::NotifyAtStart)
        .EnabledIf(daily);
    form.Row()
        .Bit(ClassText("计算完毕时通知我"), &settings.blockIndexAutoFlags, ClassSettings::NotifyAtEnd)
        .EnabledIf(daily);
    form.Row().Bit(ClassText("计算动态指数"), &settings.dynIndexFlags, ClassSettings::CalculateLive);
    form.Row(ClassText("每隔"))
        .Combo({"10", "20", "30", "40", "50"}, &settings.dynIndexInterval)
        .EnabledIf(live)
        .Label(ClassText("秒计算一次指数"));
    form.Row()
        .Bit(ClassText("收市时自动转换历史数据"), &settings.dynIndexFlags, ClassSettings::StoreAtClose)
        .EnabledIf(live);
}

void CreateMyIndexSetMenu(CMenu& menu)
{
    const auto documents = OwnDocuments();
    // The number is the document's offset in the ids: the third document gets
    // CLASS_SELECT_OWN_INDEX + 2. The cap keeps the offsets below kMostOwnDocuments.
    for (std::size_t number = 0; number < documents.size() && number < kMostOwnDocuments; ++number)
        menu.Add(CLASS_SELECT_OWN_INDEX + static_cast<UINT>(number), documents[number]->info.Name());
    // Without documents there is no separator, so the menu doesn't begin with one.
    if (!documents.empty())
        menu.AddSeparator();
    menu.Add(CLASS_NEW_BLOCK_INDEX, ClassMenuText("新建板块分析指数"));
    menu.AddSeparator();
    menu.Add(CLASS_RECALC_BLOCK_INDEXES, ClassMenuText("重新计算所有板块分析指数"));
    menu.Add(CLASS_BLOCK_INDEX_TO_HISTORY, ClassMenuText("转换成历史数据")).Enable(Clock::TimeOfDay() >= kHistoryAfter);
    menu.AddSeparator();
    menu.Add(CLASS_BLOCK_INDEX_SETTINGS, ClassMenuText("板块分析指数后台设置"));
}

bool RunOwnIndexCommand(std::uint32_t id)
{
    switch (id) {
    case CLASS_NEW_BLOCK_INDEX:
        // The editor opens only if a document was created. The result is true either way, since it
        // tells that the id belonged to this menu, not that something changed.
        if (CPimStockClass* created =
                CPimStockClass::Create(ClassKind::BlockIndex, ClassText("我的板块分析"), nullptr, {}))
            EditBlockIndexes(*created, nullptr);
        return true;
    case CLASS_RECALC_BLOCK_INDEXES: CDialog_CalcHZ().DoModal(); return true;
    case CLASS_BLOCK_INDEX_TO_HISTORY: TranslateToHistory(0, kOwnIndexHistory); return true;
    case CLASS_BLOCK_INDEX_SETTINGS: {
        CDialog_SetMyIndexProcessor dialog;
        // After OK the settings are stored first, and the live calculation is then started with
        // the same interval and flags. Cancelling touches neither.
        if (dialog.DoModal() == IDOK) {
            Classes().SetSettings(dialog.Settings());
            StartCustomIndex(dialog.Settings().dynIndexInterval, 0, dialog.Settings().dynIndexFlags);
        }
        return true;
    }
    default: break;
    }
    const auto documents = OwnDocuments();
    // The range is tested before the subtraction below, which is unsigned and would wrap for a
    // smaller id. With three documents the offsets 0 to 2 are accepted; with none, no id is.
    if (id < CLASS_SELECT_OWN_INDEX || id >= CLASS_SELECT_OWN_INDEX + documents.size())
        return false;
    CPimStockClass& document = *documents[id - CLASS_SELECT_OWN_INDEX];
    Classes().Trees().SetSelectItem(nullptr, document.info.own.type);
    EditBlockIndexes(document, nullptr);
    return true;
}

}  // namespace tt::quotes
