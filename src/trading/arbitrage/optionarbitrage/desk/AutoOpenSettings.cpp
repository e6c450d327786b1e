/*
 * Lets the user set up automatic opening in a modal panel and hands the result to the desk's
 * automatic opening service. `CreateCtrl` binds each input to a member, `InitCtrlData` fills the
 * lists and restores the kept choices, and `UpdateData` moves values between the two: false
 * towards the controls, true towards the members. The start button pulls the input, checks it,
 * stores what `CollectSettings` builds and ends the panel with `IDOK`, which `RunAutoOpenSettings`
 * reports as true. The four legs are matched purely by index across `kLegRows`, `m_legs` and the
 * item array of `CollectSettings`.
 */
#include "trading/arbitrage/optionarbitrage/desk/AutoOpenSettings.h"

#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/VQDraw.h"
#include "trading/arbitrage/optionarbitrage/api/AutoOpen.h"
#include "trading/arbitrage/optionarbitrage/api/Module.h"
#include "trading/arbitrage/optionarbitrage/api/TradeSets.h"
#include "trading/core/api/PriceModes.h"

namespace tt::trading::optionarbitrage {
namespace {

enum : UINT { ID_AUTOOPEN_START = 40004, ID_AUTOOPEN_CLOSE = 40005 };
constexpr CSize kPanelSize{470, 430};

/// The rows of the four leg kinds and sides.
struct LegRow {
    std::string_view label;
    bool option;
    char side;
};
// The order is fixed: `FillStockMethods` serves rows 0 and 1, `InitCtrlData` fills the methods of
// rows 2 and 3 as option legs, and `CollectSettings` pairs each row with the record item of the
// same index.
constexpr LegRow kLegRows[] = {{"证券买入", false, SIDE_BUY},
                               {"证券卖出", false, SIDE_SELL},
                               {"期权买入", true, SIDE_BUY},
                               {"期权卖出", true, SIDE_SELL}};

/// The rectangles of the window, in the order in which `CreateCtrl` adds what they hold. Each box is as wide as the
/// largest value it takes, or the longest choice it offers.
constexpr CRect kPlaces[] = {
    {20, 10, 90, 28},    {40, 33, 190, 51},    {40, 56, 190, 74},    {210, 33, 260, 51},   {210, 56, 260, 74},
    {20, 84, 90, 102},   {40, 107, 90, 125},   {95, 106, 155, 126},  {160, 107, 360, 125}, {20, 135, 90, 153},
    {40, 158, 115, 176}, {120, 157, 215, 177}, {220, 158, 355, 176}, {360, 157, 435, 177}, {440, 158, 470, 176},
    {20, 186, 90, 204},  {40, 209, 90, 227},   {200, 209, 265, 227}, {95, 209, 195, 227},  {270, 209, 370, 227},
    {20, 237, 90, 255},  {200, 237, 270, 255}, {40, 357, 240, 375},  {230, 395, 330, 417}, {350, 395, 390, 417},
};

}  // namespace

// A filter of 0 lets every type through. The texts are more than display: `CollectSettings` looks
// the trade type up again by the text chosen, so they must stay exactly as the type list has them.
std::vector<std::string> TradeTypeTexts(int legKind, char side, char optionFilter)
{
    std::vector<std::string> texts;
    for (const OPTRADETYPE& type : OptionTradeTypes::List(legKind, side))
        if (!optionFilter || type.kind == optionFilter)
            texts.push_back(type.text.str());
    return texts;
}

void CVQWnd_AutoOpenPosSet::CreateCtrl()
{
    // Remembers the controls in the order they are added, because `ResetCtrlPos` gives each the
    // rectangle of the same index. A control put in between needs its rectangle at the same place
    // in `kPlaces`, or all later ones shift.
    const auto add = [this](VQCtrlGroup_Item& item) -> VQCtrlGroup_Item& {
        m_placed.push_back(&item);
        return item;
    };
    // The rows are laid out for a font of 12 pixels.
    m_group.SetFont({12});
    const FontSetting bold{12, 1};
    add(m_group.AddLabel("开仓监控")).SetFont(bold);
    add(m_group.AddCheck("平价套利(买标的券)", &m_parityForward));
    add(m_group.AddCheck("平价套利(卖标的券)", &m_parityReverse));
    add(m_group.AddCheck("垂直价差", &m_vertical));
    add(m_group.AddCheck("箱型价差", &m_box));
    add(m_group.AddLabel("开仓规模")).SetFont(bold);
    add(m_group.AddLabel("开仓份数"));
    // With equal bounds and the box disabled, the number of sets stays at one.
    add(m_group.AddNumber(&m_sets, {.minimum = 1, .maximum = 1})).Enable(false);
    add(m_group.AddLabel("份   （对应一个套利组合）"));
    add(m_group.AddLabel("开仓条件")).SetFont(bold);
    add(m_group.AddLabel("预估收益大于"));
    add(m_group.AddNumber(&m_minProfit, {.minimum = 0, .maximum = 99999999, .decimals = 1}));
    add(m_group.AddLabel("元，并且年化收益率大于"));
    add(m_group.AddNumber(&m_minAnnualised, {.minimum = 0, .maximum = 9999, .decimals = 2}));
    add(m_group.AddLabel("%"));
    add(m_group.AddLabel("账号信息")).SetFont(bold);
    add(m_group.AddLabel("证券账号"));
    add(m_group.AddLabel("衍生品账号"));
    // Stock and credit accounts offer different order methods, so a new choice refills both stock
    // legs. The refill reads `m_stockIndex`, which must hold the new choice by then.
    m_stockAccountsItem = &add(m_group.AddCombo({}, &m_stockIndex).OnChange([this] { FillStockMethods(); }));
    m_optionAccountsItem = &add(m_group.AddCombo({}, &m_optionIndex));
    add(m_group.AddLabel("委托方式")).SetFont(bold);
    add(m_group.AddLabel("委托价格")).SetFont(bold);
    add(m_group.AddCheck("满足开仓条件时直接发单，不再弹出确认。", &m_direct));
    add(m_group.AddButton("启动自动开仓", ID_AUTOOPEN_START));
    add(m_group.AddButton("关闭", ID_AUTOOPEN_CLOSE));
    // The leg controls bypass `add`, since `ResetCtrlPos` computes their places. Binding to
    // members of `m_legs` works because the elements of a `std::array` do not move.
    for (std::size_t leg = 0; leg < m_legs.size(); ++leg) {
        LegChoice& choice = m_legs[leg];
        choice.label = &m_group.AddLabel(kLegRows[leg].label);
        choice.methods = &m_group.AddCombo({}, &choice.method);
        choice.modes = &m_group.AddCombo(
            GetPriceModeList(kLegRows[leg].option ? PRICE_TABLE_WITH_MARKET : PRICE_TABLE_PLAIN), &choice.priceMode);
        choice.offsets = &m_group.AddCombo(GetPriceOffsetList(OFFSET_TABLE_FLOAT), &choice.priceOffset);
    }
}

void CVQWnd_AutoOpenPosSet::InitCtrlData()
{
    CUserInfoMgr& accounts = m_desk.accounts;
    std::vector<std::string> numbers;
    for (const ACCTINFO& account : accounts.GetCSCombinAcctInfo())
        numbers.push_back(account.szAcctNo.str());
    // `StockKind` compares the chosen index with this count, so it has to be set before
    // `FillStockMethods` runs below.
    m_stockAccounts = static_cast<int>(accounts.GetAcctInfoByType(ACCT_TYPE_STOCK).size());
    m_stockAccountsItem->Control<CComboBox>().SetItems(numbers);
    accounts.SetAcctInfo(ACCT_TYPE_OPTION, m_optionAccountsItem);
    m_stockIndex = m_optionIndex = 0;
    FillStockMethods();
    // Automatic opening offers only the option types that open a position.
    for (std::size_t leg = 2; leg < m_legs.size(); ++leg)
        m_legs[leg].methods->Control<CComboBox>().SetItems(TradeTypeTexts(ACCT_TYPE_OPTION, kLegRows[leg].side, 'K'));
    // Only the choice of opportunities and the thresholds are remembered between two runs.
    const AUTOMONITORSET& kept = m_desk.autoOpen.GetMonitorSet();
    m_parityForward = kept.watchParityForward;
    m_parityReverse = kept.watchParityReverse;
    m_vertical = kept.watchVertical;
    m_box = kept.watchBox;
    m_minProfit = kept.minProfit;
    m_minAnnualised = kept.minAnnualised;
    m_group.UpdateData(false);
}

void CVQWnd_AutoOpenPosSet::FillStockMethods()
{
    for (std::size_t leg = 0; leg < 2; ++leg) {
        m_legs[leg].methods->Control<CComboBox>().SetItems(TradeTypeTexts(StockKind(), kLegRows[leg].side));
        // The old index belonged to the previous list and could lie beyond the end of the new one.
        m_legs[leg].method = 0;
    }
    m_group.UpdateData(false);
}

void CVQWnd_AutoOpenPosSet::ResetCtrlPos(const CRect&)
{
    // Stops at the shorter of the two, so a missing rectangle leaves a control unplaced instead of
    // reading past the table.
    for (std::size_t index = 0; index < m_placed.size() && index < std::size(kPlaces); ++index)
        m_placed[index]->Place(kPlaces[index]);
    for (std::size_t leg = 0; leg < m_legs.size(); ++leg) {
        // The rows start at 260, 283, 306 and 329; the last ends at 347, just above the check box
        // at 357.
        const int top = 260 + 23 * static_cast<int>(leg);
        m_legs[leg].label->Place({40, top, 90, top + 18});
        m_legs[leg].methods->Place({95, top, 195, top + 18});
        m_legs[leg].modes->Place({200, top, 325, top + 18});
        m_legs[leg].offsets->Place({330, top, 420, top + 18});
    }
}

void CVQWnd_AutoOpenPosSet::OnDraw(CDC& dc)
{
    CVQDraw::draw_GradientFillNS(dc, GetClientRect(), 0xFFE8D7, 0xFFF9F6);
    DrawCtrls(dc);
}

AUTOMONITORSET CVQWnd_AutoOpenPosSet::CollectSettings()
{
    // Pulls the input itself, so the result is right for a caller that has not done so.
    m_group.UpdateData(true);
    AUTOMONITORSET set;
    set.watchParityForward = m_parityForward;
    set.watchParityReverse = m_parityReverse;
    set.watchVertical = m_vertical;
    set.watchBox = m_box;
    set.openWithoutConfirm = m_direct;
    set.sets = m_sets;
    set.minProfit = m_minProfit;
    set.minAnnualised = m_minAnnualised;
    CUserInfoMgr& accounts = m_desk.accounts;
    const int stockKind = StockKind();
    // The combined list must hold the stock accounts first. With 2 stock accounts, index 2 is no
    // longer below the count, so it is a credit account and becomes 2 - 2 = 0, the first of that
    // kind.
    const int stockIndex = stockKind == ACCT_TYPE_STOCK ? m_stockIndex : m_stockIndex - m_stockAccounts;
    // When no account is found, the record keeps its default one.
    if (const ACCTINFO* stock = accounts.GetAcctInfo(stockKind, stockIndex))
        set.stockAccount = *stock;
    if (const ACCTINFO* option = accounts.GetAcctInfo(ACCT_TYPE_OPTION, m_optionIndex))
        set.optionAccount = *option;
    AUTOMONITORITEM* items[] = {&set.stockBuy, &set.stockSell, &set.optionBuy, &set.optionSell};
    for (std::size_t leg = 0; leg < m_legs.size(); ++leg) {
        const LegChoice& choice = m_legs[leg];
        const int kind = kLegRows[leg].option ? ACCT_TYPE_OPTION : stockKind;
        const std::string method = choice.methods->Control<CComboBox>().GetLBText(choice.method);
        // Searches with the kind and side that filled the box, since the same index means another
        // type in another list. A text that is not found leaves the leg's item empty.
        const OPTRADETYPE* type = OptionTradeTypes::GetTradeType(method, kind, kLegRows[leg].side);
        if (!type) {
            *items[leg] = {};
            continue;
        }
        *items[leg] = {.tradeType = *type,
                       .tradeTypeIndex = choice.method,
                       .priceModeIndex = choice.priceMode,
                       .priceOffsetIndex = choice.priceOffset};
    }
    return set;
}

void CVQWnd_AutoOpenPosSet::OnCtrlGroupCommand(UINT id)
{
    if (id == ID_AUTOOPEN_CLOSE) {
        EndHost(IDCANCEL);
        return;
    }
    if (id != ID_AUTOOPEN_START)
        return;
    // The check below reads the members before `CollectSettings` has pulled them.
    m_group.UpdateData(true);
    if (!m_parityForward && !m_parityReverse && !m_vertical && !m_box) {
        VQMessageBox(this, "必须至少设置一种开仓监控类型", "监控失败", MB_OK | MB_ICONERROR);
        return;
    }
    // Stored before the panel ends, so the settings are in place when `RunAutoOpenSettings`
    // returns true. Closing the panel stores nothing.
    m_desk.autoOpen.SetMonitorSet(CollectSettings());
    EndHost(IDOK);
}

bool RunAutoOpenSettings(CWnd* owner, const DeskServices& desk)
{
    CVQWnd_AutoOpenPosSet panel(desk);
    return RunPanelDialog(owner, "自动开仓设置", panel, kPanelSize) == IDOK;
}

}  // namespace tt::trading::optionarbitrage
