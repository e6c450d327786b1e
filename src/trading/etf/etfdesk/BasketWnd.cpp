/*
 * Runs the basket order window: a top row for the ETF, the trade units and four rule checks, with
 * the component list below it and the strip of basket actions at the bottom. What the user enters
 * goes to the desk's shared data, and the window, registered as its observer, gets the results
 * back through OnETFChanged, OnBasketLoaded and OnBasketRows. Typed codes, the menus and the
 * first-selection timer all lead to a selection in the shared data. The units and flags are kept
 * here as well, because the controls are bound to them.
 */
#include "trading/etf/etfdesk/BasketWnd.h"

#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "trading/core/fundgroups/api/FundGroups.h"
#include "trading/etf/etfdesk/Settings.h"
#include "trading/tickets/common/api/HotEtfs.h"

namespace tt::trading::etfdesk {
namespace {

using namespace TradeColor;
constexpr COLORREF kTitleBlue = 0xFA3232, kLabelRed = 0xC0;
constexpr UINT kFirstSelectionTimer = 4100;
// Periods in milliseconds. The first four selections come 100 apart, the other eight 10000 apart,
// and after twelve the timer gives up.
constexpr int kFirstPeriod = 100, kLaterPeriod = 10000, kFastTicks = 4, kMostSelections = 12;
constexpr int kStripHeight = 75, kTopRow = 31;
constexpr double kMostUnits = 10;
constexpr std::size_t kMostFromGroup = 5;
/// A column of the ETF menu holds this many, unless the market changes before.
constexpr int kMenuColumn = 28;

// One check of the top row; the gap is the space before it, not after.
struct RuleCheck {
    std::string_view caption;
    int width;
    int gap;
};
// The order is shared with m_flags, m_checks and the table of setters in ApplyFlags. Moving an
// entry here alone would tie a caption to another rule.
constexpr RuleCheck kRules[] = {
    {"使用库存", 70, 0}, {"按可用数卖出", 78, 5}, {"跌停不买", 70, 20}, {"涨停不卖", 70, 5}};
/// Between the groups of the top row where it is short of room.
constexpr int kNarrowGap = 8;

struct UnitChoice {
    std::string_view caption;
    double units;
};
// Each choice is already within kMostUnits and has at most one decimal, so the menu can pass it to
// SetUnits without going through TakeUnits.
constexpr UnitChoice kUnitChoices[] = {{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}, {"10", 10}, {"1/2", 0.5}};

std::string MenuText(std::string_view code, std::string_view name)
{
    return Format("%6s %12s", code, name);
}

}  // namespace

// Turns typed units into units that can be traded: 12 becomes 10 with tooMany set, -1 becomes 0,
// and 2.57 is cut to 2.5. Exactly 10 is accepted without the warning.
double CVQWnd_SelfETFTrade::TakeUnits(double typed, bool& tooMany)
{
    tooMany = typed > kMostUnits;
    if (tooMany)
        return kMostUnits;
    if (typed < 0)
        return 0;
    return typed > 0.01 ? std::trunc(typed * 10) / 10 : typed;
}

void CVQWnd_SelfETFTrade::CreateCtrl()
{
    CGlobalData& data = m_desk.data;
    data.RegObserver(GetSafeHwnd(), this);
    // A desk made again shows the units and checks that the basket is traded with.
    const BasketRules& rules = data.Rules();
    m_units = rules.units;
    m_flags = {rules.useHoldings, rules.sellByAvailable, rules.noBuyAtLowerLimit, rules.noSellAtUpperLimit};
    // Starting equal, the two sets make ApplyFlags pass on only what the user changes later.
    m_passedFlags = m_flags;
    m_title = &m_group.AddLabel("ETF篮子委托").SetTextColor(kTitleBlue);
    m_codeItem = &m_group.AddWindow(m_code.Create(*this));
    m_hotStrip = &m_group.AddLink("▼", 5122).OnChange([this] { ShowHotMenu(); });
    m_unitsLabel = &m_group.AddLabel("交易单位:").SetTextColor(kLabelRed);
    // The field's range goes beyond kMostUnits, so an entry such as 12 reaches UnitsEdited and is
    // answered with a warning.
    m_unitsItem =
        &m_group.AddNumber(&m_units, {0, 1000, 1, 1}).SetTextColor(kTitleBlue).OnChange([this] { UnitsEdited(); });
    m_unitsStrip = &m_group.AddLink("▼", 5380).OnChange([this] { ShowUnitsMenu(); });
    for (std::size_t n = 0; n < std::size(kRules); ++n)
        m_checks[n] = &m_group.AddCheck(kRules[n].caption, &m_flags[n], 5633 + static_cast<UINT>(n)).OnChange([this] {
            ApplyFlags();
        });
    m_refresh = &m_group.AddButton("刷新", 5387).SetTextColor(Blue).OnChange([this] { m_desk.data.RefreshAll(); });
    m_list.Create({}, this, 0);
    m_list.Show();
    m_strip.Create({}, this, 1);
    m_strip.Show();
}

void CVQWnd_SelfETFTrade::OnDestroy()
{
    // The registration is keyed by the window handle, so it is removed while the handle still
    // exists, before the base class finishes.
    m_desk.data.UnRegObserver(GetSafeHwnd());
    CVQWnd_Base::OnDestroy();
}

void CVQWnd_SelfETFTrade::ResetCtrlPos(const CRect& area)
{
    const int top = area.top;
    int x = area.left + 5;
    m_title->Place({x, top + 7, x + 78, top + 27});
    x += 78 + 5;
    m_codeItem->Place({x, top + 5, x + 158, top + 27});
    x += 158;
    m_hotStrip->Place({x, top + 3, x + 16, top + 27});
    // A row short of room draws its groups closer; a rule that would still reach "刷新" is left out.
    const int refreshLeft = area.right - 100, rulesEnd = refreshLeft - kNarrowGap;
    int rulesWidth = 0;
    for (const RuleCheck& rule : kRules)
        rulesWidth += rule.gap + rule.width;
    // The sum is the full row from the menu arrow to the last check: 247 up to the first check and
    // 318 for the checks. With the 246 before it and the 108 kept at the right, the row is roomy
    // from a width of 919.
    const bool roomy = x + 16 + 44 + 68 + 5 + 48 + 16 + 50 + rulesWidth <= rulesEnd;
    x += 16 + (roomy ? 44 : kNarrowGap);
    m_unitsLabel->Place({x, top + 7, x + 68, top + 27});
    x += 68 + 5;
    m_unitsItem->Place({x, top + 5, x + 48, top + 27});
    x += 48;
    m_unitsStrip->Place({x, top + 3, x + 16, top + 19});
    x += 16 + (roomy ? 50 : kNarrowGap);
    for (std::size_t n = 0; n < std::size(kRules); ++n) {
        x += roomy ? kRules[n].gap : std::min(kRules[n].gap, 5);
        m_checks[n]->Place({x, top + 7, x + kRules[n].width, top + 23});
        // Space is used up from the left, so the last checks are the first to go. With the narrow
        // gaps all four fit from a width of 826; below that "涨停不卖" is hidden.
        m_checks[n]->Show(x + kRules[n].width <= rulesEnd);
        x += kRules[n].width;
    }
    m_refresh->Place({refreshLeft, top + 5, area.right - 30, top + 26});
    m_list.MoveWindow({area.left, top + kTopRow, area.right, area.bottom - kStripHeight});
    m_strip.MoveWindow({area.left, area.bottom - kStripHeight, area.right, area.bottom});
}

void CVQWnd_SelfETFTrade::OnShowWindow(bool shown)
{
    CVQWnd_Base::OnShowWindow(shown);
    // Once a selection has been made, showing the window again doesn't restart the timer.
    if (shown && m_selections == 0)
        SetTimer(kFirstSelectionTimer, kFirstPeriod);
}

void CVQWnd_SelfETFTrade::OnTimer(UINT id)
{
    if (id != kFirstSelectionTimer)
        return CVQWnd_Base::OnTimer(id);
    CGlobalData& data = m_desk.data;
    // The ETF list may not have arrived yet. Such a tick isn't counted, so waiting for the list
    // uses up none of the tries.
    if (data.GetCurETFCodes().empty())
        return;
    // The first ETF, until its basket has come; a slow list gets a few more tries, further apart.
    if (m_selections == 0 || data.Rows().empty())
        data.SelectETF(std::max(0, data.CurrentETF()));
    // Setting a timer with the same id replaces its period, so no second timer runs.
    if (++m_selections == kFastTicks)
        SetTimer(kFirstSelectionTimer, kLaterPeriod);
    if (!data.Rows().empty() || m_selections >= kMostSelections)
        KillTimer(kFirstSelectionTimer);
}

bool CVQWnd_SelfETFTrade::PreTranslateMessage(MSG& message)
{
    // Enter is caught here only while the code field has the focus, and the message still goes on
    // to the base class.
    if (message.IsKeyDown(VK_RETURN) && m_code.Window().HasFocus())
        EnterCode();
    return CVQWnd_Base::PreTranslateMessage(message);
}

void CVQWnd_SelfETFTrade::EnterCode()
{
    CGlobalData& data = m_desk.data;
    const std::string typed = m_code.Security().code.str();
    const auto& etfs = data.GetCurETFCodes();
    const auto found =
        std::ranges::find_if(etfs, [&](const VQStockCode_Packet& etf) { return etf.code.view() == typed; });
    // Only a full match with a code of the current list selects; anything else leaves the present
    // ETF in place.
    if (found != etfs.end())
        data.SelectETF(static_cast<int>(found - etfs.begin()));
}

// All four checks share this handler, so it compares each flag with the value last passed on to
// find the one that changed.
void CVQWnd_SelfETFTrade::ApplyFlags()
{
    m_group.UpdateData(true);
    CGlobalData& data = m_desk.data;
    const std::array<void (CGlobalData::*)(bool), 4> pass = {
        &CGlobalData::ChangeUseStock, &CGlobalData::ChangeSellByAvailable, &CGlobalData::SetNoBuyAtLimitDown,
        &CGlobalData::SetNoSellAtLimitUp};
    for (std::size_t n = 0; n < pass.size(); ++n)
        if (m_flags[n] != m_passedFlags[n]) {
            // Recorded before the call, so that a call leading back here would find nothing left
            // to pass.
            m_passedFlags[n] = m_flags[n];
            (data.*pass[n])(m_flags[n] != 0);
        }
}

// The one path that changes the number on show and the units traded together. The format is set
// before the value is written: 2 appears without decimals, while 0.5 needs one.
void CVQWnd_SelfETFTrade::SetUnits(double units)
{
    m_units = units;
    m_unitsItem->Control<CNumberEdit>().SetFormat({0, 1000, units == std::trunc(units) ? 0 : 1, 1});
    m_group.UpdateData(false);
    m_desk.data.SetTradeUnits(units);
    Invalidate();
}

void CVQWnd_SelfETFTrade::UnitsEdited()
{
    m_group.UpdateData(true);
    bool tooMany = false;
    const double units = TakeUnits(m_units, tooMany);
    if (tooMany) {
        VQMessageBox(this, "ETF最大交易单位限制为10，请重新输入！", "风险警告！！", MB_ICONWARNING);
        // The value that is shown is the value that trades.
        SetUnits(units);
        return;
    }
    // The field is rewritten only when the value was adjusted, as from 2.57 to 2.5. Either branch
    // hands the units to the shared data once.
    if (units != m_units)
        SetUnits(units);
    else
        m_desk.data.SetTradeUnits(units);
}

void CVQWnd_SelfETFTrade::ShowUnitsMenu()
{
    CMenu menu;
    const int whole = static_cast<int>(m_units);
    for (const UnitChoice& choice : kUnitChoices) {
        const bool marked = m_units >= 1 && m_units < 6 ? choice.units == whole
                            : m_units == 10             ? choice.units == 10
                                                        : choice.units == 0.5;
        menu.Add(choice.caption, [this, units = choice.units] { SetUnits(units); }).Radio(marked);
    }
    const CRect& edit = m_unitsItem->GetRect();
    menu.TrackPopupMenu(ClientToScreen({edit.left, edit.bottom + 1}), *this);
}

// Offers the hot list first, then up to five ETFs from each of two fund groups, and last the way
// to the full list.
void CVQWnd_SelfETFTrade::ShowHotMenu()
{
    const std::string hot = ReadHotList();
    std::vector<std::string> taken;
    CMenu menu;
    const auto add = [&](std::string_view code, std::string_view name) {
        taken.emplace_back(code);
        menu.Add(MenuText(code, name), [this, code = std::string(code)] { m_desk.data.SelectETFByCode(code); });
    };
    // A code without a quote is left out, as there is no name to show for it.
    for (const std::string& code : SplitHotList(hot))
        if (const auto quote = m_desk.quotes.Quote(code, {}))
            add(code, quote->name.view());
    if (!hot.empty())
        menu.AddSeparator();
    fundgroups::CFundGroupsMgr& groups = m_desk.groups;
    for (const auto type : {fundgroups::ETF_GROUP_FIRST, fundgroups::ETF_GROUP_SECOND}) {
        std::size_t added = 0;
        for (const fundgroups::struFundGroups& record : groups.GetFundGroupsData(type)) {
            if (added == kMostFromGroup)
                break;
            // A fund already offered above is skipped without counting, so the group still fills
            // its five places from later records.
            if (std::ranges::find(taken, record.code.view()) != taken.end())
                continue;
            add(record.code.view(), record.name.view());
            ++added;
        }
        if (added > 0)
            menu.AddSeparator();
    }
    const CRect& strip = m_hotStrip->GetRect();
    // Worked out once in screen coordinates and captured, so the full list opens at the same spot
    // as this menu.
    const CPoint at = ClientToScreen({strip.right - 2, strip.bottom});
    menu.Add("更多ETF >>", [this, at] { ShowEtfMenu(at); });
    menu.TrackPopupMenu(at, *this);
}

void CVQWnd_SelfETFTrade::ShowEtfMenu(CPoint at)
{
    CGlobalData& data = m_desk.data;
    const auto& etfs = data.GetCurETFCodes();
    if (etfs.empty())
        return;
    CMenu menu;
    int firstBreak = 0;
    for (int n = 0; n < std::ssize(etfs); ++n) {
        const bool marketChanges = n > 0 && etfs[n].market.view() != etfs[n - 1].market.view();
        bool breaks = false;
        // The first break sets the column length for the whole menu. If the market changes at
        // index 10, columns start at 10, 20 and 30; with no change before 28, they start at 28 and
        // 56. Later market changes add no break.
        if (firstBreak == 0 && (marketChanges || n == kMenuColumn))
            breaks = (firstBreak = n) > 0;
        else if (firstBreak > 0)
            breaks = n % firstBreak == 0;
        menu.Add(Format(" %6s  %12s", etfs[n].code, etfs[n].name), [this, n] { m_desk.data.SelectETF(n); })
            .Radio(n == data.CurrentETF())
            .BreakColumn(breaks);
    }
    menu.TrackPopupMenu(at, *this);
}

// Keeps the top row in step with a selection from any source, then tells the owner if it has set a
// callback.
void CVQWnd_SelfETFTrade::OnETFChanged(int, const VQStockCode_Packet& etf)
{
    m_code.SetSecurity({etf.market.view(), etf.code.view()});
    m_code.Window().SetWindowText(Format("%s %s", etf.code, etf.name));
    CGlobalData& data = m_desk.data;
    // The two holding rules are handed over again for the new ETF from the checks on show; the two
    // limit rules are passed on only by ApplyFlags.
    data.SetUseStock(m_flags[0] != 0);
    data.SetSellByAvailable(m_flags[1] != 0);
    if (onEtfChosen)
        onEtfChosen({etf.market.view(), etf.code.view()});
    Invalidate();
}

void CVQWnd_SelfETFTrade::OnBasketLoaded()
{
    const int unit = m_desk.data.Definition().unit;
    // Three conditions must hold: the setting is on, the definition has a positive unit, and
    // someone listens. A basket with unit 0 leaves the receiver's number alone.
    if (m_desk.Settings().etfFillsCreationUnit && unit > 0 && onCreationUnit)
        onCreationUnit(unit);
}

void CVQWnd_SelfETFTrade::OnBasketRows(std::span<const ETFBASKETITEM> rows)
{
    // Passing the list's own filter back keeps the user's choice through each refresh.
    m_list.ApplyFilter(m_list.Filter(), rows);
}

}  // namespace tt::trading::etfdesk
