/*
 * Runs the dialog in which the order types, price modes and price offsets of a strategy's stock
 * and option legs are set, for buying and selling. The controls are bound to fields of two
 * columns: loading fills the fields, then the lists are filled, and only then are the fields
 * shown. OK goes the other way, from controls to fields to the edited set. Opening and closing
 * settings are saved for the desk, while reorder settings go back to the caller alone.
 */
#include "trading/arbitrage/optionarbitrage/desk/OrderSettings.h"

#include "frameworkapi/ui/DC.h"
#include "trading/arbitrage/optionarbitrage/api/Module.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/arbitrage/optionarbitrage/api/TradeSets.h"
#include "trading/arbitrage/optionarbitrage/desk/AutoOpenSettings.h"
#include "trading/core/api/PriceModes.h"

namespace tt::trading::optionarbitrage {
namespace {

enum : UINT { ID_TRADESET_CANCEL = 40003, ID_TRADESET_OK = 40004 };
constexpr CSize kWindowSize{510, 350};
// With red in the lowest byte of a COLORREF, the buy heading is red and the sell heading dark
// green.
constexpr COLORREF kBuyHeading = 0x0000FF, kSellHeading = 0x007D00;

std::string_view CaptionOf(TradeSetKind kind)
{
    switch (kind) {
    case TradeSetKind::Opening: return "开仓委托设置(个股期权平价套利)";
    case TradeSetKind::Closing: return "平仓委托设置(个股期权平价套利)";
    case TradeSetKind::OpeningReorder: return "开仓补单委托设置(个股期权平价套利)";
    case TradeSetKind::ClosingReorder: return "平仓补单委托设置(个股期权平价套利)";
    }
    // Reached only for a value outside the four kinds, which then gets an empty caption.
    return {};
}

// The number alone is not enough: type and link id have to match too, so equal numbers under
// different account types remain different accounts.
bool SameAccount(const ACCTINFO& one, const ACCTINFO& other)
{
    return one.nAcctType == other.nAcctType && one.nLinkId == other.nLinkId &&
           one.szAcctNo.view() == other.szAcctNo.view();
}

}  // namespace

void CVQWnd_TradeSet::AddColumn(LegColumn& column, std::string_view title, std::string_view accountLabel,
                                std::string_view typeLabel)
{
    column.frame = &m_group.AddLabel(title).SetFont({13, 1});
    column.accountLabel = &m_group.AddLabel(accountLabel);
    // The account is shown but cannot be changed here; it is decided when the settings are loaded.
    column.account = &m_group.AddCombo({}, &column.accountIndex).Enable(false);
    // The lists are bound to the addresses of `type`, `mode` and `offset`, so the column must stay
    // where it is as long as the controls exist. `UpdateData` moves the values between the two.
    const auto addSide = [&](SideChoice& side, std::string_view heading, COLORREF headingColor) {
        side.heading = &m_group.AddLabel(heading).SetTextColor(headingColor);
        side.typeLabel = &m_group.AddLabel(typeLabel);
        // When an order is placed again its trade type is fixed; only price mode and offset can be
        // changed.
        side.types = &m_group.AddCombo({}, &side.type).Enable(!IsReorder());
        side.modeLabel = &m_group.AddLabel("取价方式");
        side.modes = &m_group.AddCombo({}, &side.mode);
        side.offsets = &m_group.AddCombo({}, &side.offset);
    };
    addSide(column.buy, "买入委托设置", kBuyHeading);
    addSide(column.sell, "卖出委托设置", kSellHeading);
}

void CVQWnd_TradeSet::CreateCtrl()
{
    AddColumn(m_stock, "个股交易账户", "证券账户", "委托方式");
    AddColumn(m_option, "期权交易账户", "衍生品账户", "开平仓方式");
    m_ok = &m_group.AddButton("确定", ID_TRADESET_OK);
    m_cancel = &m_group.AddButton("取消", ID_TRADESET_CANCEL);
}

void CVQWnd_TradeSet::FillLists(LegColumn& column, bool option)
{
    // The option leg is offered only opening types in an opening phase and only closing types in a
    // closing one. The stock leg passes 0, as it has no such distinction.
    const char filter = option ? (IsOpeningPhase() ? OFFSET_OPEN : OFFSET_CLOSE) : 0;
    // A kind of -1 means that no account has been settled for this leg, so there is no kind to
    // list trade types for. Price modes and offsets do not depend on the account and are filled
    // regardless.
    if (column.accountKind != -1) {
        column.buy.types->Control<CComboBox>().SetItems(TradeTypeTexts(column.accountKind, SIDE_BUY, filter));
        column.sell.types->Control<CComboBox>().SetItems(TradeTypeTexts(column.accountKind, SIDE_SELL, filter));
    }
    // The table with market modes is used only for the option leg of a first order; reorders and
    // the stock leg get the plain one.
    const int modes = option && !IsReorder() ? PRICE_TABLE_WITH_MARKET : PRICE_TABLE_PLAIN;
    const int offsets = option ? OFFSET_TABLE_FLOAT : OFFSET_TABLE_ADD;
    for (SideChoice* side : {&column.buy, &column.sell}) {
        side->modes->Control<CComboBox>().SetItems(GetPriceModeList(modes));
        side->offsets->Control<CComboBox>().SetItems(GetPriceOffsetList(offsets));
    }
}

void CVQWnd_TradeSet::LoadLeg(LegColumn& column, const LEGKINDSET& settings, bool withTypes)
{
    const auto load = [withTypes](SideChoice& side, const LegSideIndexes& set) {
        // A trade type is an index into a list that depends on the account kind. When the stored
        // index was made for another kind it means nothing here, so the first type is taken; price
        // mode and offset carry over.
        side.type = withTypes ? set.tradeType : 0;
        side.mode = set.priceMode;
        side.offset = set.priceOffset;
    };
    load(column.buy, settings.buy);
    load(column.sell, settings.sell);
    // The list holds just the one account in use, which is why the index set below is 0.
    if (column.accountKind != -1)
        column.account->Control<CComboBox>().SetItems({settings.account.szAcctNo.str()});
    column.accountIndex = 0;
}

void CVQWnd_TradeSet::LoadOpening()
{
    // Works on a copy, so cancelling leaves the desk's stored set untouched.
    m_edited = m_desk.tradeSets.GetTradeSet().open;
    CUserInfoMgr& accounts = m_desk.accounts;
    const std::vector<ACCTINFO> combined = accounts.GetCSCombinAcctInfo();
    const int stockCount = static_cast<int>(accounts.GetAcctInfoByType(ACCT_TYPE_STOCK).size());
    const auto found = std::ranges::find_if(
        combined, [&](const ACCTINFO& account) { return SameAccount(account, m_edited.stock.account); });
    if (found != combined.end()) {
        const int index = static_cast<int>(found - combined.begin());
        // The combined list is read as stock accounts first, credit accounts after them. With two
        // stock accounts, index 3 is a credit account and becomes index 1 among its own kind.
        const bool credit = index >= stockCount;
        m_stock.accountKind = credit ? ACCT_TYPE_CREDIT : ACCT_TYPE_STOCK;
        m_stock.accountLabel->SetText(credit ? "信用账号" : "证券账号");
        // Loading also makes the found account the current one of its kind in the account manager,
        // even if the dialog is cancelled afterwards.
        accounts.SetCurAcctInfo(m_stock.accountKind, credit ? index - stockCount : index);
        LoadLeg(m_stock, m_edited.stock, true);
    } else if (accounts.GetCurAcctInfoByType(m_desk.stockLeg.Type()) && !combined.empty()) {
        // The stored account has gone: the first one takes its place, with the first trade types.
        m_edited.stock.account = combined.front();
        m_stock.accountKind = combined.front().nAcctType;
        LoadLeg(m_stock, m_edited.stock, false);
    }
    const auto options = accounts.GetAcctInfoByType(ACCT_TYPE_OPTION);
    // The candidates are all option accounts, so the number alone is compared.
    const auto option = std::ranges::find_if(options, [&](const ACCTINFO& account) {
        return account.szAcctNo.view() == m_edited.option.account.szAcctNo.view();
    });
    if (option != options.end()) {
        m_option.accountKind = ACCT_TYPE_OPTION;
        accounts.SetCurAcctInfo(ACCT_TYPE_OPTION, static_cast<int>(option - options.begin()));
        LoadLeg(m_option, m_edited.option, true);
    } else if (!options.empty()) {
        m_edited.option.account = options.front();
        // The old choices belonged to another account, so both sides go back to their defaults
        // before they are loaded.
        m_edited.option.buy = m_edited.option.sell = {};
        m_option.accountKind = ACCT_TYPE_OPTION;
        LoadLeg(m_option, m_edited.option, true);
    } else {
        // Without an option account the kind is not set, and only the stored choices are loaded.
        LoadLeg(m_option, m_edited.option, true);
    }
}

void CVQWnd_TradeSet::InitCtrlData()
{
    switch (m_kind) {
    case TradeSetKind::Opening: LoadOpening(); break;
    case TradeSetKind::Closing:
        m_edited = m_desk.tradeSets.GetTradeSet().close;
        // Without a strategy head there are no accounts to close with; OK then ends the dialog as
        // a cancel.
        if (m_head) {
            m_stock.accountKind = m_head->stockAccount.nAcctType;
            m_stock.accountLabel->SetText(m_stock.accountKind == ACCT_TYPE_STOCK ? "证券账号" : "信用账号");
            m_option.accountKind = m_head->optionAccount.nAcctType;
            // Has to be worked out before the next line replaces the stored account with the
            // strategy's own. It tells whether the stored trade type still fits the list of that
            // account kind.
            const bool sameKind = m_edited.stock.account.nAcctType == m_stock.accountKind;
            m_edited.stock.account = m_head->stockAccount;
            m_edited.option.account = m_head->optionAccount;
            LoadLeg(m_stock, m_edited.stock, sameKind);
            LoadLeg(m_option, m_edited.option, true);
        }
        break;
    case TradeSetKind::OpeningReorder:
    case TradeSetKind::ClosingReorder:
        // A reorder starts from the settings kept with the current strategy, not from the desk's,
        // and uses the accounts that the strategy was made with.
        if (const auto head = m_desk.positions.GetCurTLHead()) {
            m_edited = IsOpeningPhase() ? head->openSet : head->closeSet;
            m_edited.stock.account = head->stockAccount;
            m_edited.option.account = head->optionAccount;
            m_stock.accountKind = head->stockAccount.nAcctType;
            m_option.accountKind = head->optionAccount.nAcctType;
            LoadLeg(m_stock, m_edited.stock, true);
            LoadLeg(m_option, m_edited.option, true);
        }
        break;
    }
    // The lists come after loading, because they depend on the account kind, and before
    // `UpdateData`, because an index can only be shown in a list that already has its entries.
    FillLists(m_stock, false);
    FillLists(m_option, true);
    m_group.UpdateData(false);
}

void CVQWnd_TradeSet::ResetCtrlPos(const CRect& area)
{
    // For an area 510 wide, `half` is 245, a label gets 86 and a list 129. A column's lists then
    // start 91 from its left edge and end at 220, inside its half.
    const int half = (area.Width() - 20) / 2;
    const int labelWidth = (2 * half - 60) / 5, listWidth = 3 * (half - 30) / 5;
    const auto place = [&](LegColumn& column, int x) {
        const int top = area.top, list = x + labelWidth + 5;
        column.frame->Place({x, top + 10, x + half - 10, top + 28});
        column.accountLabel->Place({x, top + 45, x + labelWidth, top + 65});
        column.account->Place({list, top + 45, list + listWidth, top + 65});
        const auto side = [&](SideChoice& choice, int y) {
            choice.heading->Place({x, y, x + labelWidth + 40, y + 20});
            choice.typeLabel->Place({x, y + 25, x + labelWidth, y + 45});
            choice.types->Place({list, y + 25, list + listWidth, y + 45});
            choice.modeLabel->Place({x, y + 50, x + labelWidth, y + 70});
            choice.modes->Place({list, y + 50, list + listWidth, y + 70});
            choice.offsets->Place({list, y + 75, list + listWidth - 40, y + 95});
        };
        // A side takes 95 pixels from its heading to the bottom of the offset list, so buying
        // covers 75 to 170 and selling starts at 180.
        side(column.buy, top + 75);
        side(column.sell, top + 180);
    };
    place(m_stock, area.left + 10);
    place(m_option, area.left + half + 10);
    m_ok->Place({area.left + half + 15, area.bottom - 35, area.left + half + 95, area.bottom - 13});
    m_cancel->Place({area.left + half + 155, area.bottom - 35, area.left + half + 235, area.bottom - 13});
}

void CVQWnd_TradeSet::OnDraw(CDC& dc)
{
    dc.FillSolidRect(GetClientRect(), TradeColor::Background);
    DrawCtrls(dc);
}

void CVQWnd_TradeSet::StoreLeg(const LegColumn& column, LEGKINDSET& settings) const
{
    settings.buy = {column.buy.type, column.buy.mode, column.buy.offset};
    settings.sell = {column.sell.type, column.sell.mode, column.sell.offset};
    // The text is stored beside the index, since the index alone has a meaning only in the list of
    // this account kind and phase.
    settings.buyText = column.buy.types->Control<CComboBox>().GetLBText(column.buy.type);
    settings.sellText = column.sell.types->Control<CComboBox>().GetLBText(column.sell.type);
}

void CVQWnd_TradeSet::OnCtrlGroupCommand(UINT id)
{
    if (id == ID_TRADESET_CANCEL) {
        EndHost(IDCANCEL);
        return;
    }
    if (id != ID_TRADESET_OK)
        return;
    // Brings the user's choices from the controls into the bound fields; `StoreLeg` reads those
    // fields and would otherwise store the values from loading.
    m_group.UpdateData(true);
    // Closing settings without a strategy head were never loaded into the columns, so nothing may
    // be stored from them.
    if (m_kind == TradeSetKind::Closing && !m_head) {
        EndHost(IDCANCEL);
        return;
    }
    StoreLeg(m_stock, m_edited.stock);
    StoreLeg(m_option, m_edited.option);
    // Reorder settings are only handed back through `m_result`; the desk's stored set does not
    // change.
    if (IsReorder()) {
        m_result = m_edited;
    } else {
        // The whole set is read again and just one half replaced, so the other half keeps what is
        // stored at this moment. The flag passed on saving names the half that changed.
        TLTRADESET set = m_desk.tradeSets.GetTradeSet();
        (m_kind == TradeSetKind::Opening ? set.open : set.close) = m_edited;
        m_desk.tradeSets.SaveTradeSet(set, m_kind == TradeSetKind::Opening ? HALF_OPEN : HALF_CLOSE);
    }
    EndHost(IDOK);
}

void RunOpeningTradeSet(CWnd* owner, const DeskServices& desk)
{
    CVQWnd_TradeSet window(desk, TradeSetKind::Opening, nullptr);
    RunPanelDialog(owner, std::string(CaptionOf(TradeSetKind::Opening)), window, kWindowSize);
}

void RunClosingTradeSet(CWnd* owner, const DeskServices& desk, const OPSTRATEGYTLHEAD& head)
{
    // The window gets the address of `head`, which therefore has to stay valid until the dialog
    // has ended.
    CVQWnd_TradeSet window(desk, TradeSetKind::Closing, &head);
    RunPanelDialog(owner, std::string(CaptionOf(TradeSetKind::Closing)), window, kWindowSize);
}

std::optional<LEGTRADESET> RunReorderTradeSet(CWnd* owner, const DeskServices& desk, bool opening)
{
    const TradeSetKind kind = opening ? TradeSetKind::OpeningReorder : TradeSetKind::ClosingReorder;
    CVQWnd_TradeSet window(desk, kind, nullptr);
    // Any end other than OK gives an empty result, so the caller can tell a cancelled dialog from
    // settings left unchanged.
    if (RunPanelDialog(owner, std::string(CaptionOf(kind)), window, kWindowSize) != IDOK)
        return std::nullopt;
    return window.Result();
}

}  // namespace tt::trading::optionarbitrage
