/*
 * Runs the commands of the alarm list, whether they come from its context menu or its keys.
 * Opening the menu records the chosen alarms, the one at the cursor and their securities, and
 * commands picked from it work on these instead of the live selection. Once the menu closes, the
 * recorded alarms are dropped and key commands go by the selection and cursor again. Buying turns
 * alarms into orders for the trading module, and deleting marks records for the view to remove.
 */
#include "quotes/hub/alarms/AlarmDocument.h"

#include "quotes/hub/alarms/AlarmListCommands.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/StudioView.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/BuyOrders.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::quotes::alarms {
namespace {

/// The buy entries of the menu are offered where this user setting is on.
constexpr std::string_view kBuySetting = "Enable_VipMaeBS";
/// The trading module's order records carry the start of the alarm's text as the security's name.
constexpr std::size_t kOrderTextBytes = 20;

/// Whether the security is known and of a type that trades.
bool IsTradeable(const VQAlarmData& alarm)
{
    constexpr std::uint32_t kFirstTradeableType = 16;
    // A security without a quote counts as not tradeable: the menu then offers no buying for it,
    // and a combined order leaves it out.
    const auto quote = GetQuoteByCode(alarm.code.view(), alarm.market.view());
    return quote && TypeOf(quote->type) >= kFirstTradeableType;
}

}  // namespace

VQLPARAM_STOCKCODE CVQWndAlarmList::OrderOf(const VQAlarmData& alarm) const
{
    VQLPARAM_STOCKCODE order;
    order.market = alarm.market.view();
    order.code = alarm.code.view();
    order.name = CutText(AlarmText(alarm), kOrderTextBytes);
    return order;
}

void CVQWndAlarmList::BuyAlarmedSecurities(UINT command)
{
    const auto& records = m_view.Records();
    const auto recordAt = [&](int record) {
        // Record numbers may be out of date or -1 for none. std::cmp_less also holds for -1, hence
        // the second test.
        return std::cmp_less(record, records.size()) && record >= 0 ? &records[static_cast<std::size_t>(record)]
                                                                    : nullptr;
    };
    std::vector<VQLPARAM_STOCKCODE> orders;
    if (command != BuyAllAlarmed) {
        // -1 means that no menu is open, and the live cursor decides. A cursor line is turned into
        // a record number first, because the view's records are indexed by the latter.
        const int cursor = m_menuCursor >= 0 ? m_menuCursor : GetDataBufferRecord(GetCursorLine());
        if (const VQAlarmData* alarm = recordAt(cursor))
            orders.push_back(OrderOf(*alarm));
        SendBuyOrder(command == BuyAlarmed ? BuyOne : BuyManyAccounts, orders);
        return;
    }
    // Each security once, however many of its alarms were chosen; one that does not trade is left out.
    for (const int record : m_menuRecords.empty() ? ChosenRecords() : m_menuRecords) {
        const VQAlarmData* alarm = recordAt(record);
        if (!alarm || !IsTradeable(*alarm))
            continue;
        // Code and market are compared together, as two markets can use the same code. Of three
        // chosen alarms, two of them on one security, two orders result, and the repeated security
        // carries the text of its first alarm.
        const bool listed = std::ranges::any_of(orders, [&](const VQLPARAM_STOCKCODE& order) {
            return order.code == alarm->code.view() && order.market == alarm->market.view();
        });
        if (!listed)
            orders.push_back(OrderOf(*alarm));
    }
    SendBuyOrder(BuyCombination, orders);
}

std::vector<int> CVQWndAlarmList::ChosenRecords() const
{
    // Without a selection the alarm at the cursor stands for it; the result is empty when there is
    // no cursor either.
    std::vector<int> records = GetSelectedRecords();
    if (const int cursor = GetDataBufferRecord(GetCursorLine()); records.empty() && cursor >= 0)
        records.push_back(cursor);
    return records;
}

void CVQWndAlarmList::OnContextMenu(CPoint screenPoint)
{
    // Taken now: alarms that come while the menu is open move the cursor, and the record named is the one deleted.
    m_touched = Clock::Ticks();
    m_menuRecords = ChosenRecords();
    m_menuCursor = GetDataBufferRecord(GetCursorLine());
    m_menuStocks.clear();
    // The self-selected list entries act on these securities, so a selection of several alarms is
    // added as a whole.
    for (const int record : m_menuRecords) {
        if (std::cmp_less(record, m_view.Records().size())) {
            const VQAlarmData& chosen = m_view.Records()[static_cast<std::size_t>(record)];
            m_menuStocks.push_back(StockOf(chosen.code.view(), chosen.market.view()));
        }
    }
    CMenu menu;
    menu.Add(CopyAlarms, "拷贝报警数据(&C)");
    menu.AddSeparator();
    // With several alarms chosen the captions name no security, because the commands apply to them
    // all.
    const bool several = GetSelectedRecords().size() > 1;
    const VQAlarmData* alarm = GetItemData<VQAlarmData>(GetCursorLine());
    // An alarm without a market belongs to no security, so the links, list, delete and buy entries
    // are left out for it.
    const bool onSecurity = alarm && !alarm->market.empty();
    if (onSecurity) {
        AddStudioLinks(menu, alarm->code.view(), alarm->market.view());
        BuildSelfMenu(
            menu.AddPopup(several ? std::string("加入自选(&A)") : Format("将《%s》加入自选(&A)", alarm->name.str())),
            SelfMenu::AddTo);
        menu.Add(DeleteSelected, several ? std::string("删除记录(&D)") : Format("删除《%s》(&D)", alarm->name.str()));
        menu.AddSeparator();
    }
    menu.Add(DeleteAll, "删除所有报警记录");
    menu.AddSeparator();
    if (onSecurity && GetPrivateProfileInt_UserDef(kBuySetting) && IsTradeable(*alarm)) {
        // Without the trading module only the orders over several accounts are offered.
        if (GetResourceClass(kTradingResource)) {
            menu.Add(BuyAlarmed, "个股买入");
            menu.Add(BuyAllAlarmed, "组合买入");
        }
        menu.Add(BuyInAccounts, "多账号买入");
        menu.AddSeparator();
    }
    // Checked without asking, since this menu opens from the list itself; choosing it hides the
    // list.
    menu.Add(HideAlarms, "报警列表").Check(true);
    menu.Add("报警栏", [this] { m_view.ShowAlarmBar(!m_view.IsAlarmBarShown()); }).Check(m_view.IsAlarmBarShown());
    // Holds the view by a reference that can be tested, so that the entry does nothing once the
    // view is gone.
    menu.Add("关闭报警", [view = WndRef<CVQViewSysAlarm>(&m_view)] {
        if (view.get() && view->GetVQDocument())
            view->GetVQDocument()->CloseVQDocument();
    });
    menu.AddSeparator();
    menu.Add(Settings, "设置");
    // "关闭报警" closes the document and so this list before the menu returns.
    const WndRef<CVQWndAlarmList> self = this;
    menu.TrackPopupMenu(screenPoint, *this);
    if (self.get()) {
        // The chosen command has run by now. Left in place, the old record numbers would be used
        // by a later delete or buy key instead of the current selection.
        m_menuRecords.clear();
        m_menuCursor = -1;
    }
}

bool CVQWndAlarmList::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    // The class menu and the studio links use ranges of command numbers, so they are sorted out
    // before the list's own commands. A studio link without a studio view falls through to the
    // base class.
    if (IsClassMenuCommand(command))
        return RunClassMenuCommand(command, m_menuStocks).handled;
    if (command >= kFirstStudioLink && command <= kLastStudioLink && GetAppStudioView())
        return GetAppStudioView()->OnVQProcessor(command, argument);
    switch (command) {
    case CopyAlarms: CopyDataToClipboard(); return true;
    case DeleteSelected: {
        // Recorded numbers come first, as alarms arriving while the menu was open may have moved
        // the cursor.
        const std::vector<int> records = m_menuRecords.empty() ? ChosenRecords() : m_menuRecords;
        for (const int record : records) {
            // All are marked before any is removed: deleting record 2 at once would shift record 5
            // to 4, and the wrong alarm would go next.
            if (std::cmp_less(record, m_view.Records().size()))
                m_view.Records()[record].marked = 1;
        }
        m_view.DeleteMarkedRecords();
        return true;
    }
    case DeleteAll:
        if (VQMessageBox(this, "确信清除所有报警记录吗?", "信息", MB_YESNO | MB_ICONQUESTION) == IDYES)
            m_view.DeleteAllRecords();
        // The command counts as handled even when the user answers no.
        return true;
    case Settings:
        if (CVQDocument* document = m_view.GetVQDocument())
            document->OnProperty();
        return true;
    case OpenMenu:
        // This command brings no mouse position, so the menu opens a third of the way into the
        // list.
        OnContextMenu(ClientToScreen({GetClientRect().Width() / 3, GetClientRect().Height() / 3}));
        return true;
    case HideAlarms: m_view.ShowList(false); return true;
    case ShowAlarmChart:
        if (GetCursorLine() >= 0)
            OnLButtonDblClkOnListRecord(GetCursorLine());
        return true;
    case BuyAlarmed:
    case BuyAllAlarmed:
    case BuyInAccounts: BuyAlarmedSecurities(command); return true;
    default: return CVQSelectList::OnVQProcessor(command, argument);
    }
}

}  // namespace tt::quotes::alarms
