// "组合交易": the baskets, the members of the chosen one as they would be ordered, and the combination orders sent.

#include "trading/baskets/basketorders/api/BasketOrders.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/tradechannel/TradeChannel.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "trading/baskets/basketorders/BasketLegs.h"
#include "trading/baskets/basketorders/DetailTabs.h"
#include "trading/baskets/basketorders/Hub.h"
#include "trading/baskets/basketorders/LegCells.h"
#include "trading/baskets/basketorders/Log.h"
#include "trading/baskets/basketorders/OrderWindow.h"
#include "trading/baskets/basketorders/ReplaceDialog.h"
#include "trading/baskets/basketorders/Sending.h"
#include "trading/baskets/basketorders/SettingsDialogs.h"
#include "trading/tickets/common/api/QueryList.h"
#include "trading/tickets/common/api/WndBase.h"

namespace tt::trading::basketorders {
namespace {

using namespace TradeColor;

constexpr const char* kCaption = "组合交易";
/// Posted by the orders' worker: their records have changed.
constexpr UINT WM_BASKET_ORDERS_CHANGED = 0x80E;
constexpr UINT kBuyButton = 0x1101, kSellButton = 0x1102, kSettingsButton = 0x1106, kReplaceButton = 0x1107,
               kRecalcButton = 0x1610, kNewViewButton = 0x1611;
constexpr UINT kRecalcTimer = 0x1002;
constexpr std::string_view kTooManyViews = "最多只能开4个组合交易窗口！";

/// Opens one more view, "组合交易1" to "组合交易3"; four views in all.
void OpenFurtherView();

constexpr int kBarHeight = 32;
constexpr int kTotalsHeight = 26;

std::string_view KindText(const baskets::VQCOMBHEAD& head)
{
    switch (head.kind) {
    case baskets::COMB_KIND_WEIGHT:
    case baskets::COMB_KIND_SYSTEM_WEIGHT: return "权重";
    case baskets::COMB_KIND_LONG_SHORT_QUANTITY:
    case baskets::COMB_KIND_LONG_SHORT_WEIGHT: return "多空";
    default: return "数量";
    }
}

/// "正在开仓(n%)" while the opening orders work, "开仓OK(100%)" once they are done; the same for closing.
std::string StateText(const COMBORDERINFO& record)
{
    const int percent = static_cast<int>(record.head.progress * 100 + 0.5);
    switch (record.head.state) {
    case COMB_STATE_OPENED: return "开仓OK(100%)";
    case COMB_STATE_CLOSING: return Format("正在平仓(%d%%)", percent);
    case COMB_STATE_CLOSED: return "平仓OK(100%)";
    default: return Format("正在开仓(%d%%)", percent);
    }
}

/// A system basket is built by the store, never edited by the user.
bool IsSystemBasket(const baskets::VQCOMBHEAD& head)
{
    return head.kind == baskets::COMB_KIND_SYSTEM_QUANTITY || head.kind == baskets::COMB_KIND_SYSTEM_WEIGHT;
}

/// A count shown only when there is one, in the colour of its kind.
ListColumn<baskets::VQCOMBHEAD> MemberCount(std::string_view caption, std::int32_t baskets::VQCOMBHEAD::*count,
                                            COLORREF colour)
{
    return {caption, 36, count, {}, [count, colour](const baskets::VQCOMBHEAD& head, ListCell& cell) {
                if (ReadMember(head, count) <= 0)
                    cell.text = " ";
                else if (colour != Color::Black)
                    cell.textColor = colour;
            }};
}

/// "组合列表": the user's and the system's baskets, with the store's create, modify and delete.
class CVQList_CombList : public CVQList_Base {
public:
    CVQList_CombList()
    {
        using Head = baskets::VQCOMBHEAD;
        SetHeadDef(std::vector<ListColumn<Head>>{
            {"组合名称", 110, [](const Head& head) { return head.name.str(); }},
            {"类别", 44, [](const Head& head) { return std::string(KindText(head)); }},
            {"样本", 44, [](const Head& head) { return std::int64_t{head.memberCount}; }},
            {"市值(万)",
             64,
             [](const Head& head) { return head.marketValue / 10000; },
             {.decimals = 2},
             [](const Head& head, ListCell& cell) {
                 if (head.marketValue <= 0.00005)
                     cell.text = " ";
             }},
            {"涨幅%",
             56,
             [](const Head& head) { return head.changeRatio * 100; },
             {.decimals = 2},
             [](const Head& head, ListCell& cell) {
                 if (std::abs(head.changeRatio * 100) <= 0.00005)
                     cell.text = " ";
                 else
                     cell.textColor = head.changeRatio > 0 ? Red : Green;
             }},
            MemberCount("停牌", &Head::halted, Color::Black),
            MemberCount("涨停", &Head::atUpperLimit, Red),
            MemberCount("跌停", &Head::atLowerLimit, Green),
            {"索引号", 120, &Head::id},
        });
    }

    void Reload()
    {
        SetListData(baskets::CVQBasketStore::GetInstance().GetVQCombHeadInfoByType(baskets::COMB_TYPE_USER |
                                                                                   baskets::COMB_TYPE_SYSTEM));
        Invalidate();
    }

    std::function<void(const baskets::VQCOMBHEAD&)> onChosen;

    /// Puts the cursor on a basket, as when it was chosen elsewhere; tells no one.
    void SelectBasket(std::int64_t id)
    {
        for (int line = 0; line < GetRecordCount(); ++line)
            if (const auto* head = GetItemData<baskets::VQCOMBHEAD>(line); head && head->id == id) {
                const auto chosen = std::exchange(onChosen, {});
                SetCursorLine(line);
                onChosen = chosen;
                Invalidate();
                return;
            }
    }

private:
    int OnCreate() override
    {
        m_create =
            &AddBarButton(m_group, "+ 新建组合", Blue, [] { baskets::CVQBasketStore::GetInstance().CreateComb(); });
        m_modify = &AddBarButton(m_group, "修改", Blue, [this] { Modify(); });
        m_delete = &AddBarButton(m_group, "删除", Blue, [this] { Delete(); });
        return CVQList_Base::OnCreate();
    }

    void LayOutBands(CDC& dc, CRect& area) override
    {
        CRect bar = BottomBar(dc, area);
        bar.CutLeft(4);
        m_create->Place(bar.CutLeft(BarButtonWidth("+ 新建组合", 90)));
        bar.CutLeft(6);
        m_modify->Place(bar.CutLeft(BarButtonWidth("修改", 50)));
        bar.CutLeft(6);
        m_delete->Place(bar.CutLeft(BarButtonWidth("删除", 50)));
    }

    void Modify()
    {
        const auto* head = GetSelectedData<baskets::VQCOMBHEAD>();
        if (!head)
            return;
        if (IsSystemBasket(*head)) {
            VQMessageBox(this, Format("%s,是系统组合无法修改!", head->name.view()), "提示", MB_ICONWARNING);
            return;
        }
        baskets::CVQBasketStore::GetInstance().ModifyCombInfo(*head, baskets::COMB_TYPE_USER);
    }

    void Delete()
    {
        const auto* head = GetSelectedData<baskets::VQCOMBHEAD>();
        if (!head)
            return;
        if (IsSystemBasket(*head)) {
            VQMessageBox(this, Format("%s,是系统组合无法删除!", head->name.view()), "提示", MB_ICONWARNING);
            return;
        }
        const baskets::VQCOMBHEAD chosen = *head;
        if (VQMessageBox(this, Format("%s,是否删除该组合？", chosen.name.view()), "提示",
                         MB_OKCANCEL | MB_ICONWARNING) == IDOK)
            baskets::CVQBasketStore::GetInstance().DeleteCombInfo(chosen, baskets::COMB_TYPE_USER);
    }

    void OnChangedSelectItem(int line) override
    {
        CVQList_Base::OnChangedSelectItem(line);
        if (const auto* head = GetItemData<baskets::VQCOMBHEAD>(line); head && onChosen)
            onChosen(*head);
    }

    VQCtrlGroup_Item *m_create = nullptr, *m_modify = nullptr, *m_delete = nullptr;
};

/// A member as each side would order it.
struct MemberLine {
    COMBLEG buy;
    COMBLEG sell;
};

/// The members of the chosen basket with the buy and the sell orders each would get.
class CVQList_CombStockHQ : public CVQList_Base {
public:
    CVQList_CombStockHQ()
    {
        using Line = MemberLine;
        const auto blankBelowOne = [](double value, ListCell& cell) {
            if (value < 1)
                cell.text = " ";
        };
        SetHeadDef(std::vector<ListColumn<Line>>{
            {"代码", 64, [](const Line& line) { return line.buy.code.str(); }},
            {"名称", 76, [](const Line& line) { return line.buy.name.str(); }},
            {"权重",
             52,
             [](const Line& line) { return line.buy.weight * 100; },
             {.decimals = 2},
             [](const Line& line, ListCell& cell) {
                 if (line.buy.weight <= 0)
                     cell.text = " ";
                 else
                     cell.text += "%";
             }},
            {"样本数量", 64, [](const Line& line) { return std::int64_t{line.buy.target}; }},
            {"涨幅",
             56,
             [](const Line& line) { return line.buy.changeRatio * 100; },
             {.decimals = 2},
             [](const Line& line, ListCell& cell) { LegChangeCell(line.buy, cell); }},
            {"现价",
             56,
             [](const Line& line) { return line.buy.latest; },
             {.decimals = 2},
             [](const Line& line, ListCell& cell) {
                 if (std::abs(line.buy.latest) < 0.00005)
                     cell.text = " ";
                 else if (line.buy.latest != line.buy.previousClose)
                     cell.textColor = line.buy.latest > line.buy.previousClose ? Red : Green;
             }},
            {"买入组合\n委托方式",
             64,
             [this](const Line&) { return Direction(true); },
             {},
             [](const Line&, ListCell& cell) { cell.textColor = Red; }},
            {"买入组合\n取价", 72,
             [this](const Line&) { return PriceChoiceText(m_rules.buyPriceMode, m_rules.buyOffset); }},
            {"买入组合\n委托价格",
             64,
             [](const Line& line) { return std::int64_t{line.buy.orderPrice}; },
             {.decimals = 2, .divisor = 10000},
             [](const Line& line, ListCell& cell) {
                 if (line.buy.orderPrice <= 0)
                     cell.text.clear();
             }},
            {"买入组合\n委托数量",
             64,
             [](const Line& line) { return line.buy.orderQty; },
             {},
             [blankBelowOne](const Line& line, ListCell& cell) {
                 blankBelowOne(static_cast<double>(line.buy.orderQty), cell);
                 cell.textColor = Red;
             }},
            {"卖出组合\n委托方式",
             64,
             [this](const Line&) { return Direction(false); },
             {},
             [](const Line&, ListCell& cell) { cell.textColor = Green; }},
            {"卖出组合\n取价", 72,
             [this](const Line&) { return PriceChoiceText(m_rules.sellPriceMode, m_rules.sellOffset); }},
            {"卖出组合\n委托价格",
             64,
             [](const Line& line) { return std::int64_t{line.sell.orderPrice}; },
             {.decimals = 2, .divisor = 10000},
             [](const Line& line, ListCell& cell) {
                 if (line.sell.orderPrice <= 0)
                     cell.text.clear();
             }},
            {"卖出组合\n委托数量",
             64,
             [](const Line& line) { return line.sell.orderQty; },
             {},
             [blankBelowOne](const Line& line, ListCell& cell) {
                 blankBelowOne(static_cast<double>(line.sell.orderQty), cell);
                 cell.textColor = Green;
             }},
            {"可用数", 60, [](const Line& line) { return line.buy.availableQty; }},
            {"持仓数", 60, [](const Line& line) { return line.buy.holdingQty; }},
            {"备注", 96,
             [](const Line& line) {
                 return line.buy.note.empty() || line.buy.note == line.sell.note ? line.sell.note.str()
                                                                                 : line.buy.note.str();
             }},
        });
    }

    /// The lines, with the rules and the account type that their direction and price columns name, and the basket's
    /// value above them.
    void ShowLines(std::vector<MemberLine> lines, const COMBTRADERULE& rules, bool credit, const BasketValue& value)
    {
        m_rules = rules;
        m_credit = credit;
        m_summary->SetText(Format("品种：%d只  市值：%0.2f万  日升跌：%0.2f万（%0.1f%%）",
                                  static_cast<int>(lines.size()), value.marketValue / 10000, value.dayChange / 10000,
                                  value.ChangeRatio() * 100));
        SetListData(std::move(lines));
        Invalidate();
    }

    /// "导出为Excel组合文件" of the members shown.
    std::function<void()> onExport;

private:
    void OnRButtonUp(UINT flags, CPoint point) override
    {
        if (!GetListRect().PtInRect(point)) {
            CVQList_Base::OnRButtonUp(flags, point);
            return;
        }
        CVQSelectList::OnLButtonDown(flags, point);
        if (GetRecordCount() == 0)
            return;
        CMenu menu;
        menu.Add("导出为Excel组合文件", [this] {
            if (onExport)
                onExport();
        });
        menu.Add("复制到剪贴板(&C)", [this] {
            CopyDataToClipboard();
            ShowSystemMessageInfo("数据已复制到系统剪贴板中!");
            SetFocus();
        });
        menu.TrackPopupMenu(ClientToScreen(point), *this);
    }

    int OnCreate() override
    {
        m_summary = &m_group.AddLabel("品种：0只  市值：0万  日升跌：0万（0.0%）");
        return CVQList_Base::OnCreate();
    }

    void LayOutBands(CDC& dc, CRect& area) override
    {
        CRect band = area.CutTop(kSummaryHeight);
        CVQDraw::draw_GradientFillNS(dc, band, 0xFFE8D7, 0xFFF6F0);
        m_summary->Place({band.left + 10, band.top + 4, band.right - 10, band.bottom - 1});
    }

    std::string Direction(bool buys) const
    {
        return SideDirectionText(buys, buys ? m_rules.buyDirection : m_rules.sellDirection, m_credit);
    }

    static constexpr int kSummaryHeight = 26;
    COMBTRADERULE m_rules{};
    bool m_credit = false;
    VQCtrlGroup_Item* m_summary = nullptr;
};

/// The columns of the order list that act when clicked.
enum OrderColumn { kNoColumn = 0, kDeleteColumn, kChaseColumn, kCancelColumn };

/// An order's money in ten-thousand yuan, blank when there is none.
std::string TenThousands(double yuan)
{
    return std::abs(yuan) > 0.00005 ? Format("%0.2f", yuan / 10000) : " ";
}

/// The open direction of an order, with the credit directions on a credit account.
std::string OpenDirectionText(const COMBORDERINFO& record)
{
    const char side = record.head.side;
    if (record.head.account.nAcctType == ACCT_TYPE_CREDIT) {
        switch (side) {
        case '0': return "融资买入";
        case '1': return "融券卖出";
        case '2': return "买券还券";
        case '3': return "卖券还款";
        default: break;
        }
    }
    return side == SIDE_BUY ? "买入" : "卖出";
}

bool OpensBuying(char side)
{
    return side == SIDE_BUY || side == '0' || side == '2';
}

bool IsFinished(const COMBORDERINFO& record)
{
    return record.head.state == COMB_STATE_OPENED || record.head.state == COMB_STATE_CLOSED;
}

/// A profit shown from the side of the opening: a basket sold short gains what its value loses.
void ProfitCell(const COMBORDERINFO& record, double value, bool percent, ListCell& cell)
{
    if (std::abs(value) <= 0.00005) {
        cell.text = " ";
        return;
    }
    const double shown = (record.head.side == SIDE_SELL ? -value : value) * (percent ? 100 : 1.0 / 10000);
    cell.text = Format(percent ? "%0.2f%%" : "%0.2f", shown);
    if (shown != 0)
        cell.textColor = shown > 0 ? Red : Green;
}

std::string DateTimeText(std::int32_t date, std::int32_t time)
{
    if (date <= 0)
        return " ";
    return Format("%04d-%02d-%02d %02d:%02d:%02d", date / 10000, date / 100 % 100, date % 100, time / 10000,
                  time / 100 % 100, time % 100);
}

/// "已执行组合单": the combination orders of the current account. The icon cells delete an order, chase it and cancel
/// its working orders; the menu does these and re-orders, closes and copies the list.
class CVQList_CombOrder : public CVQList_Base {
public:
    CVQList_CombOrder()
    {
        using Record = COMBORDERINFO;
        const auto icon = [](const CBitmap& picture, bool onFinished) {
            return [&picture, onFinished](const Record& record, ListCell& cell) {
                if (onFinished || !IsFinished(record))
                    cell.icon = &picture;
            };
        };
        SetHeadDef(std::vector<ListColumn<Record>>{
            {"", 20, [](const Record&) { return std::string(); }, {.id = kDeleteColumn}, icon(DeleteIcon(), true)},
            {"操作", 40, [](const Record&) { return std::string(); }, {.id = kChaseColumn}, icon(ChaseIcon(), false)},
            {"撤单", 40, [](const Record&) { return std::string(); }, {.id = kCancelColumn}, icon(CancelIcon(), false)},
            {"状态", 100, &StateText, {.growsToText = true}},
            {"组合名称", 120, [](const Record& record) { return record.head.name.str(); }},
            {"初始规模",
             56,
             [](const Record& record) {
                 return record.head.scale > 0 ? Format("%0.2f", record.head.scale) : std::string(" ");
             },
             {.align = ListAlign::Right}},
            {"开仓方式",
             56,
             &OpenDirectionText,
             {},
             [](const Record& record, ListCell& cell) {
                 cell.textColor = OpensBuying(record.head.side) ? Red : Green;
             }},
            {"买入成交",
             56,
             [](const Record& record) { return TenThousands(record.head.buyAmount); },
             {.align = ListAlign::Right}},
            {"持买市值",
             64,
             [](const Record& record) { return TenThousands(record.head.buyValue); },
             {.align = ListAlign::Right}},
            {"卖出成交",
             64,
             [](const Record& record) { return TenThousands(record.head.sellAmount); },
             {.align = ListAlign::Right}},
            {"卖空市值",
             64,
             [](const Record& record) { return TenThousands(record.head.sellValue); },
             {.align = ListAlign::Right}},
            {"浮动盈亏",
             64,
             [](const Record& record) { return record.head.profit; },
             {},
             [](const Record& record, ListCell& cell) { ProfitCell(record, record.head.profit, false, cell); }},
            {"盈亏比",
             48,
             [](const Record& record) { return record.head.profitRatio; },
             {},
             [](const Record& record, ListCell& cell) { ProfitCell(record, record.head.profitRatio, true, cell); }},
            {"资金账号", 72, [](const Record& record) { return record.head.account.szAcctNo.str(); }},
            {"买入成交数量", 96, &Record::firstQty},
            {"卖出成交数量", 96, &Record::secondQty},
            {"批号", 64, [](const Record& record) { return record.head.orderGroup.str(); }},
            {"开仓时间", 140,
             [](const Record& record) { return DateTimeText(record.head.openDate, record.head.openTime); }},
            {"平仓时间", 140,
             [](const Record& record) { return DateTimeText(record.head.closeDate, record.head.closeTime); }},
            {"索引号", 120, [](const Record& record) { return record.head.orderId; }},
        });
        SetListItemOrder(true, 24);
        EnableSort(true);
    }

    /// The order on the selected line, or 0.
    std::function<void(std::int64_t orderId)> onChosen;
    /// What the order centre does for the chosen order.
    std::function<void(const COMBORDERINFO&)> onChase, onCancel, onReorder, onClose;

private:
    static const CBitmap& DeleteIcon()
    {
        static const CBitmap icon(StockIcon::Delete);
        return icon;
    }
    static const CBitmap& ChaseIcon()
    {
        static const CBitmap icon = CBitmap::Sketch("2,8 12,8; 9,4 13,8 9,12", Red);
        return icon;
    }
    static const CBitmap& CancelIcon()
    {
        static const CBitmap icon = CBitmap::Sketch("4,4 12,12; 12,4 4,12", Blue);
        return icon;
    }

    void OnChangedSelectItem(int line) override
    {
        CVQList_Base::OnChangedSelectItem(line);
        const auto* record = GetItemData<COMBORDERINFO>(line);
        if (onChosen)
            onChosen(record ? record->head.orderId : 0);
    }

    const COMBORDERINFO* Chosen() const { return GetSelectedData<COMBORDERINFO>(); }

    OrderColumn ColumnAt(CPoint point) const
    {
        const int column = GetColumnFromPoint(point) - (GetListItemOrderWidth() > 0 ? 1 : 0);
        const auto& order = GetHeadOrder();
        if (column < 0 || column >= static_cast<int>(order.size()))
            return kNoColumn;
        return static_cast<OrderColumn>(
            const_cast<CVQList_CombOrder*>(this)->GetHeads()[static_cast<std::size_t>(order[column])].id);
    }

    void OnLButtonDown(UINT flags, CPoint point) override
    {
        CVQList_Base::OnLButtonDown(flags, point);
        if (GetRecordFromPoint(point) < 0)
            return;
        const COMBORDERINFO* chosen = Chosen();
        if (!chosen)
            return;
        const COMBORDERINFO record = *chosen;
        switch (ColumnAt(point)) {
        case kDeleteColumn: DeleteOrder(record); break;
        case kChaseColumn:
            if (!IsFinished(record) && onChase)
                onChase(record);
            break;
        case kCancelColumn:
            if (!IsFinished(record) && onCancel)
                onCancel(record);
            break;
        default: break;
        }
    }

    void OnRButtonUp(UINT flags, CPoint point) override
    {
        if (!GetListRect().PtInRect(point)) {
            CVQList_Base::OnRButtonUp(flags, point);
            return;
        }
        CVQSelectList::OnLButtonDown(flags, point);
        const COMBORDERINFO* chosen = Chosen();
        if (!chosen)
            return;
        const COMBORDERINFO record = *chosen;
        const auto act = [](const std::function<void(const COMBORDERINFO&)>& action, const COMBORDERINFO& on) {
            return [action, on] {
                if (action)
                    action(on);
            };
        };
        CMenu menu;
        menu.Add("追补", act(onChase, record));
        menu.Add("撤单", act(onCancel, record));
        menu.Add("补单", act(onReorder, record)).Enable(!IsFinished(record));
        menu.Add("组合平仓", act(onClose, record)).Enable(record.head.state != COMB_STATE_CLOSED);
        menu.Add("删除", [this, record] { DeleteOrder(record); });
        menu.Add("复制至剪贴板", [this] {
            CopyDataToClipboard();
            ShowSystemMessageInfo("数据已复制到系统剪贴板中!");
            SetFocus();
        });
        menu.TrackPopupMenu(ClientToScreen(point), *this);
    }

    /// Asks, then deletes the order with its files; the cursor goes to the line above.
    void DeleteOrder(const COMBORDERINFO& record)
    {
        const std::string question = Format("是否删除%s(%s)?", record.head.name.view(), record.head.orderGroup.view());
        if (VQMessageBox(this, question, "提示", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return;
        const int line = GetCursorLine();
        CDataMgr::GetInstance().orders.DeleteOrder(record.head.orderId);
        std::vector<COMBORDERINFO> rows = Rows<COMBORDERINFO>();
        std::erase_if(rows, [&](const COMBORDERINFO& row) { return row.head.orderId == record.head.orderId; });
        SetListData(std::move(rows));
        if (GetRecordCount() > 0)
            SetCursorLine(std::max(line - 1, 0));
        else if (onChosen)
            onChosen(0);
        Invalidate();
    }
};

/// "已执行组合单": the order list under its title.
class CVQWnd_CombOrderMgr : public CVQWnd_Base {
public:
    void Show(std::vector<COMBORDERINFO> records)
    {
        m_list.SetListData(std::move(records));
        m_list.Invalidate();
    }

    /// Told of the order that the user chose.
    void OnChosen(std::function<void(std::int64_t orderId)> chosen) { m_list.onChosen = std::move(chosen); }
    /// "补单" and "组合平仓" of an order, which the detail window's member tab does too.
    void OnReorder(std::function<void(const COMBORDERINFO&)> reorder) { m_list.onReorder = std::move(reorder); }
    void OnCloseOrder(std::function<void(const COMBORDERINFO&)> close) { m_list.onClose = std::move(close); }

private:
    void CreateCtrl() override
    {
        m_title = &m_group.AddLabel("已执行组合单   (单位：万元)");
        m_list.onChase = [this](const COMBORDERINFO& record) { Chase(record); };
        m_list.onCancel = [this](const COMBORDERINFO& record) { Cancel(record); };
        m_list.Create({}, this, 0);
        m_list.Show();
    }

    void ResetCtrlPos(const CRect& area) override
    {
        m_title->Place({area.left + 10, area.top + 3, area.left + 310, area.top + 23});
        m_list.MoveWindow({area.left, area.top + 26, area.right, area.bottom});
    }

    /// The order and its account, logged in; says so when either is missing.
    std::pair<std::shared_ptr<CCombOrderData>, const ACCTINFO*> OrderAndAccount(const COMBORDERINFO& record)
    {
        CDataMgr& hub = CDataMgr::GetInstance();
        auto order = hub.orders.FindOrder(record.head.orderId);
        const ACCTINFO* account = hub.CurrentAccount();
        if (!order || !account) {
            VQMessageBox(this, "请先选择组合单！", "提示", MB_ICONINFORMATION);
            return {nullptr, nullptr};
        }
        return {std::move(order), account};
    }

    void Cancel(const COMBORDERINFO& record)
    {
        const auto [order, account] = OrderAndAccount(record);
        if (!order)
            return;
        const auto rows = order->GetCancellable();
        if (rows.empty()) {
            VQMessageBox(this, kNothingToCancel, "提示", MB_ICONINFORMATION);
            return;
        }
        if (VQMessageBox(this, kAskCancel, "提示", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return;
        if (!ChaseLegs(CDataMgr::GetInstance().chase, *order, MakeChaseEntries(rows, *account, {}), KCD_MODE_CANCEL))
            VQMessageBox(this, kCancelFailed, "提示", MB_ICONINFORMATION);
    }

    /// "追补": the rules of the order's phase, confirmed for the side it orders, then a chase of what it lacks.
    void Chase(const COMBORDERINFO& record)
    {
        const auto [order, account] = OrderAndAccount(record);
        if (!order)
            return;
        LogUsage(kUsageChase);
        CDataMgr& hub = CDataMgr::GetInstance();
        const bool opening = record.head.round == COMB_ROUND_OPEN;
        const bool buysNow = OpensBuying(record.head.side) == opening;
        const auto rules =
            ConfirmChaseRules(this, hub.settings, opening ? record.head.settings.open : record.head.settings.close,
                              account->nAcctType, buysNow ? ChaseRows::BuyOnly : ChaseRows::SellOnly, false);
        if (!rules)
            return;
        const std::string batch = NextBatchCode(hub.Codes(), record.head.orderGroup.view());
        const ChaseOutcome outcome = ReorderUnfilled(hub.chase, *order, order->GetLegs(true), order->GetCancellable(),
                                                     *account, *rules, batch, Clock::Now());
        if (!outcome.message.empty())
            VQMessageBox(this, outcome.message, "提示", MB_ICONINFORMATION);
    }

    VQCtrlGroup_Item* m_title = nullptr;
    CVQList_CombOrder m_list;
};

/// The side bar: the basket list under a strip whose "<<" folds the bar to a 30-pixel column, and whose ">>" (or
/// the column's title) opens it again.
class CVQWnd_CombBuildAndDisplayMgr : public CVQWnd_Base {
public:
    static constexpr int kStripHeight = 30, kFoldedWidth = 30, kOpenWidth = 350;

    CVQList_CombList& List() { return m_list; }
    bool IsFolded() const { return m_folded; }
    /// Told when the bar folds or opens, for the view to dock it at its new width.
    std::function<void()> onFolded;

private:
    void CreateCtrl() override
    {
        m_fold = &m_group.AddButton("<<", kFoldButton);
        m_open = &m_group.AddButton(">>", kOpenButton).Show(false);
        m_list.Create({}, this, 0);
        m_list.Show();
    }

    void ResetCtrlPos(const CRect& area) override
    {
        if (m_folded) {
            m_open->Place({area.left, area.top, area.right, area.top + kStripHeight});
            m_list.ShowWindow(false);
            return;
        }
        m_fold->Place({area.right - 40, area.top + 4, area.right - 4, area.top + kStripHeight - 4});
        m_list.MoveWindow({area.left, area.top + kStripHeight, area.right, area.bottom});
        m_list.ShowWindow(true);
    }

    void OnDraw(CDC& dc) override
    {
        const CRect client = GetClientRect();
        CVQDraw::draw_GradientFillNS(dc, client, 0xFF9E5C, Background);
        dc.FillSolidRect({client.left + 1, client.top + 1, client.right, client.bottom - 3}, Background);
        dc.SetTextColor(Color::Black);
        if (m_folded) {
            // The title stands in a column, a character a line.
            int top = kStripHeight + 8;
            for (const std::string_view character : {"组", "合", "列", "表"}) {
                dc.DrawText(character, {client.left, top, client.right, top + 18}, DT_CENTER | DT_SINGLELINE);
                top += 18;
            }
        } else {
            dc.DrawText("组合列表", {client.left + 8, client.top, client.right - 48, client.top + kStripHeight},
                        DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        }
        DrawCtrls(dc);
    }

    void OnLButtonDown(UINT flags, CPoint point) override
    {
        if (m_folded && point.y > kStripHeight) {
            Fold(false);
            return;
        }
        CVQWnd_Base::OnLButtonDown(flags, point);
    }

    void OnCtrlGroupCommand(UINT id) override
    {
        if (id == kFoldButton || id == kOpenButton)
            Fold(id == kFoldButton);
    }

    void Fold(bool folded)
    {
        m_folded = folded;
        m_fold->Show(!folded);
        m_open->Show(folded);
        RelayoutCtrls();
        Invalidate();
        if (onFolded)
            onFolded();
    }

    static constexpr UINT kFoldButton = 0x2101, kOpenButton = 0x2102;
    VQCtrlGroup_Item *m_fold = nullptr, *m_open = nullptr;
    bool m_folded = false;
    CVQList_CombList m_list;
};

/// The bar over the trade window: the basket and the account that the view trades, and a further view.
class CVQWnd_AccountMgr : public CVQWnd_Base {
public:
    static constexpr int kHeight = 28;

    /// The stock accounts, then the credit accounts, of the registry. The account that this view chose becomes the
    /// current one again, for each view trades its own; before any choice the view takes the current one.
    void ReloadAccounts()
    {
        CDataMgr& hub = CDataMgr::GetInstance();
        m_accountLines.clear();
        std::vector<std::string> numbers;
        const ACCTINFO* current = hub.CurrentAccount();
        const AccountKey wanted = m_chosen  ? *m_chosen
                                  : current ? AccountKey{current->nAcctType, current->szAcctNo.str()}
                                            : AccountKey{};
        std::optional<AccountLine> found;
        m_accountLine = 0;
        for (const int type : {ACCT_TYPE_STOCK, ACCT_TYPE_CREDIT}) {
            int index = 0;
            for (const ACCTINFO& account : hub.accounts.GetAcctInfoByType(type)) {
                if (type == wanted.type && account.szAcctNo == wanted.number) {
                    m_accountLine = static_cast<int>(numbers.size());
                    found = AccountLine{type, index};
                }
                numbers.push_back(account.szAcctNo.str());
                m_accountLines.push_back({type, index++});
            }
        }
        if (m_chosen && found && (!current || current->nAcctType != found->type || current->szAcctNo != wanted.number))
            hub.ChooseAccount(found->type, found->index);
        m_accountItem->Control<CComboBox>().SetItems(numbers);
        m_group.UpdateData(false);
        ShowAccountType();
    }

    /// The user's and the system's baskets, the shown one chosen.
    void ReloadBaskets()
    {
        m_baskets = baskets::CVQBasketStore::GetInstance().GetVQCombHeadInfoByType(baskets::COMB_TYPE_USER |
                                                                                   baskets::COMB_TYPE_SYSTEM);
        std::vector<std::string> names;
        for (const baskets::VQCOMBHEAD& head : m_baskets)
            names.push_back(head.name.str());
        m_basketItem->Control<CComboBox>().SetItems(names);
        ShowBasket(m_shownBasket);
    }

    /// Chooses the line of a basket that was chosen elsewhere; tells no one.
    void ShowBasket(std::int64_t id)
    {
        m_shownBasket = id;
        const auto line = std::ranges::find(m_baskets, id, &baskets::VQCOMBHEAD::id);
        m_basketLine = line == m_baskets.end() ? -1 : static_cast<int>(line - m_baskets.begin());
        m_group.UpdateData(false);
        Invalidate();
    }

    /// The type of the chosen account; stock without one.
    static int AccountType()
    {
        const ACCTINFO* account = CDataMgr::GetInstance().CurrentAccount();
        return account ? account->nAcctType : ACCT_TYPE_STOCK;
    }

    /// Told when the user chose another account, or another basket.
    std::function<void()> onAccountChosen;
    std::function<void(const baskets::VQCOMBHEAD&)> onBasketChosen;

private:
    struct AccountLine {
        int type;
        int index;  ///< among the registry's accounts of the type
    };
    struct AccountKey {
        int type = 0;
        std::string number;
    };

    void CreateCtrl() override
    {
        m_caption = &m_group.AddLabel("新建组合单");
        m_basketItem = &m_group.AddCombo({}, &m_basketLine).OnChange([this] { ChooseBasket(); });
        // Kept, as the bar has always carried it, but shown to no one: nothing handles it.
        m_analysis = &m_group.AddButton("组合分析", kAnalysisButton).Show(false).Enable(false);
        m_newView = &m_group.AddButton("  +  ", kNewViewButton);
        m_accountCaption = &m_group.AddLabel("证券账号");
        m_accountItem = &m_group.AddCombo({}, &m_accountLine).OnChange([this] { ChooseAccount(); });
    }

    void ResetCtrlPos(const CRect& client) override
    {
        const CRect area(client.left + 1, client.top + 1, client.right - 1, client.bottom - 1);
        m_caption->Place({area.left + 10, area.top + 5, area.left + 80, area.top + 25});
        const int basketLeft = m_caption->GetRect().right + 10;
        m_basketItem->Place({basketLeft, area.top + 2, basketLeft + 150, area.top + 23});
        const int analysisLeft = m_basketItem->GetRect().right + 16;
        m_analysis->Place({analysisLeft, area.top + 2, analysisLeft + 80, area.top + 23});
        m_newView->Place({area.right - 260, area.top + 2, area.right - 200, area.top + 23});
        m_accountCaption->Place({area.right - 174, area.top + 5, area.right - 119, area.top + 25});
        const int accountLeft = m_accountCaption->GetRect().right + 8;
        m_accountItem->Place({accountLeft, area.top + 2, accountLeft + 90, area.top + 23});
    }

    void OnDraw(CDC& dc) override
    {
        const CRect client = GetClientRect();
        CVQDraw::draw_GradientFillNS(dc, client, 0xFF9E5C, Background);
        dc.FillSolidRect({client.left + 1, client.top + 1, client.right - 1, client.bottom - 2}, Background);
        DrawCtrls(dc);
    }

    void OnCtrlGroupCommand(UINT id) override
    {
        if (id == kNewViewButton &&
            VQMessageBox(this, "是否新开一个组合交易窗口！", "新开窗口", MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
            GetResourceData("BasketOrders", RESCMD_BASKET_OPEN);
    }

    void ChooseAccount()
    {
        m_group.UpdateData(true);
        if (m_accountLine < 0 || m_accountLine >= static_cast<int>(m_accountLines.size()))
            return;
        const AccountLine line = m_accountLines[static_cast<std::size_t>(m_accountLine)];
        LogUsage(kUsageSwitchAccount);
        CDataMgr& hub = CDataMgr::GetInstance();
        hub.ChooseAccount(line.type, line.index);
        if (const ACCTINFO* chosen = hub.CurrentAccount())
            m_chosen = AccountKey{chosen->nAcctType, chosen->szAcctNo.str()};
        ShowAccountType();
        if (onAccountChosen)
            onAccountChosen();
    }

    void ChooseBasket()
    {
        m_group.UpdateData(true);
        if (m_basketLine < 0 || m_basketLine >= static_cast<int>(m_baskets.size()))
            return;
        m_shownBasket = m_baskets[static_cast<std::size_t>(m_basketLine)].id;
        if (onBasketChosen)
            onBasketChosen(m_baskets[static_cast<std::size_t>(m_basketLine)]);
    }

    void ShowAccountType()
    {
        const bool credit = AccountType() == ACCT_TYPE_CREDIT;
        m_accountCaption->SetText(credit ? "信用账户" : "证券账号").SetTextColor(credit ? Red : Color::Black);
        Invalidate();
    }

    static constexpr UINT kAnalysisButton = 0x1604;
    VQCtrlGroup_Item *m_caption = nullptr, *m_basketItem = nullptr, *m_analysis = nullptr, *m_newView = nullptr,
                     *m_accountCaption = nullptr, *m_accountItem = nullptr;
    int m_accountLine = 0;
    std::vector<AccountLine> m_accountLines;
    std::optional<AccountKey> m_chosen;  ///< by the user in this view
    int m_basketLine = -1;
    std::int64_t m_shownBasket = 0;
    std::vector<baskets::VQCOMBHEAD> m_baskets;
};

/// "组合交易": the size of the order, its two buttons and the members as they would go out.
class CVQWnd_CombTradeMgr : public CVQWnd_Base {
public:
    void Choose(const baskets::VQCOMBHEAD& head)
    {
        m_head = head;
        m_members = baskets::CVQBasketStore::GetInstance().GetVQCombDetailInfo(head);
        m_name->SetText(head.name.view());
        m_bar.ShowBasket(head.id);
        Recalc();
    }

    /// The accounts and the baskets of the bar, read again.
    void ReloadAccounts() { m_bar.ReloadAccounts(); }
    void ReloadBaskets() { m_bar.ReloadBaskets(); }

    /// Told when the user chose another account, or another basket in the bar.
    std::function<void()> onAccountChosen;
    std::function<void(const baskets::VQCOMBHEAD&)> onBasketChosen;

private:
    void CreateCtrl() override
    {
        m_name = &m_group.AddLabel("请选择组合").SetTextColor(Blue);
        m_sizeLabel = &m_group.AddLabel("数量(份\\万元):");
        m_sizeItem = &m_group.AddNumber(&m_size, {0, kMostAmount, 2, 1}).OnChange([this] { Recalc(); });
        m_buy = &m_group.AddButton("买入组合", kBuyButton).SetTextColor(Red);
        m_sell = &m_group.AddButton("卖出组合", kSellButton).SetTextColor(Green);
        m_settings = &m_group.AddButton("设置", kSettingsButton).SetTextColor(Blue);
        m_replace = &m_group.AddButton("替代停牌", kReplaceButton).SetTextColor(Blue);
        m_recalc = &m_group.AddButton("重新计算样本数量", kRecalcButton).SetTextColor(Blue);
        m_bar.Create({}, this, 1);
        m_bar.Show();
        m_bar.onAccountChosen = [this] {
            Recalc();
            if (onAccountChosen)
                onAccountChosen();
        };
        m_bar.onBasketChosen = [this](const baskets::VQCOMBHEAD& head) {
            Choose(head);
            if (onBasketChosen)
                onBasketChosen(head);
        };
        m_list.Create({}, this, 0);
        m_list.Show();
        m_list.onExport = [this] { ExportMembers(); };
        m_buyTotals = &m_group.AddLabel("委买：--只， --.--万").SetTextColor(Red);
        m_sellTotals = &m_group.AddLabel("委卖：--只， --.--万").SetTextColor(Green);
        m_funds = &m_group.AddLabel("可用资金: --.--万");
        m_sellable = &m_group.AddLabel("组合可卖: --.--");
    }

    void ResetCtrlPos(const CRect& area) override
    {
        // The totals under the members.
        int left = area.left + 10;
        const int totalsTop = area.bottom - kTotalsHeight + 4;
        for (VQCtrlGroup_Item* label : {m_buyTotals, m_sellTotals, m_funds, m_sellable}) {
            label->Place({left, totalsTop, left + 220, totalsTop + 18});
            left += 230;
        }
        m_bar.MoveWindow({area.left, area.top, area.right, area.top + CVQWnd_AccountMgr::kHeight});
        int x = area.left + 5;
        const int top = area.top + CVQWnd_AccountMgr::kHeight;
        m_name->Place({x, top + 8, x + 160, top + 26});
        x += 165;
        m_sizeLabel->Place({x, top + 8, x + 100, top + 26});
        x += 100;
        m_sizeItem->Place({x, top + 5, x + 80, top + 27});
        x += 90;
        m_buy->Place({x, top + 4, x + 76, top + 28});
        x += 84;
        m_sell->Place({x, top + 4, x + 76, top + 28});
        x += 84;
        m_settings->Place({x, top + 4, x + 60, top + 28});
        x += 68;
        m_replace->Place({x, top + 4, x + 80, top + 28});
        x += 88;
        m_recalc->Place({x, top + 4, x + 120, top + 28});
        m_list.MoveWindow({area.left, top + kBarHeight, area.right, area.bottom - kTotalsHeight});
    }

    void OnCtrlGroupCommand(UINT id) override
    {
        if (id == kBuyButton || id == kSellButton)
            Send(id == kBuyButton ? SIDE_BUY : SIDE_SELL);
        else if (id == kSettingsButton && EditTradeSettings(this, CDataMgr::GetInstance().settings, AccountType()))
            Recalc();
        else if (id == kReplaceButton)
            Replace();
        else if (id == kRecalcButton)
            Recalc();
    }

public:
    /// "平仓" of a basket that the account holds: a sell of every held member, at the close rules, recorded as a
    /// combination order of its own.
    void SellHeld(const baskets::VQCOMBHEAD& basket)
    {
        CDataMgr& hub = CDataMgr::GetInstance();
        const ACCTINFO* account = hub.CurrentAccount();
        if (!account || !hub.accounts.GetTradeMgr(account->nAcctType, account->nLinkId) ||
            !hub.accounts.GetDataMgr(account->nAcctType, account->nLinkId)) {
            VQMessageBox(this, "请先登录证券或信用账户！", "提示", MB_ICONINFORMATION);
            return;
        }
        const ACCTINFO held = *account;
        const std::vector<baskets::VQCOMBDETAIL> members =
            baskets::CVQBasketStore::GetInstance().GetVQCombDetailInfo(basket);
        OrderWindowSubject subject{.kind = OrderWindowKind::CloseHeld, .basket = basket};
        subject.makeLegs = [held, members](double part) {
            CDataMgr& hub = CDataMgr::GetInstance();
            const auto queries = hub.accounts.GetDataMgr(held.nAcctType, held.nLinkId);
            if (!queries)
                return std::vector<COMBLEG>();
            const COMBTRADERULE rules = hub.settings.Of(held.nAcctType).close;
            std::vector<COMBLEG> legs =
                HeldBasketLegs(members, queries->Rows<tagAns_Fun1023_1>(), rules, ReadMemberMarket);
            if (part < 1)
                ResizeLegs(legs, part, rules, ReadMemberMarket);
            return legs;
        };
        OpenOrderWindow(this, std::move(subject));
    }

private:
    static int AccountType() { return CVQWnd_AccountMgr::AccountType(); }

    COMBTRADESET Settings() const { return CDataMgr::GetInstance().settings.Of(AccountType()); }

    /// Both sides' legs for the size, the account's positions and the rules; the saved replacement applied when
    /// automatic.
    void Recalc()
    {
        m_group.UpdateData(true);
        if (m_members.empty())
            return;
        CDataMgr& hub = CDataMgr::GetInstance();
        std::vector<tagAns_Fun1023_1> positions;
        if (const ACCTINFO* account = hub.CurrentAccount())
            if (const auto queries = hub.accounts.GetDataMgr(account->nAcctType, account->nLinkId))
                positions = queries->Rows<tagAns_Fun1023_1>();
        const COMBTRADERULE rules = Settings().open;
        m_buys = MakeBasketLegs(m_head, m_members, m_size, SIDE_BUY, rules, positions, ReadMemberMarket);
        m_sells = MakeBasketLegs(m_head, m_members, m_size, SIDE_SELL, rules, positions, ReadMemberMarket);
        if (hub.replacements.AutoReplace())
            if (const auto saved = hub.replacements.FindSaved(m_head.id))
                Apply(ReplacementFor(saved->first, saved->second, m_buys, ReadLegQuote));
        ShowLegs();
    }

    /// A replacement moves shares between the legs of both sides, which are then sized and priced again.
    void Apply(const Replacement& replacement)
    {
        if (replacement.members.empty())
            return;
        const double units = IsWeightBasket(m_head) ? 1 : m_size;
        for (std::vector<COMBLEG>* legs : {&m_buys, &m_sells}) {
            *legs = ApplyReplacement(std::move(*legs), replacement);
            ResizeLegs(*legs, units, Settings().open, ReadMemberMarket);
        }
    }

    void ShowLegs()
    {
        // Both sides come from the same members in the same order, and a replacement changes both alike.
        std::vector<MemberLine> lines;
        for (std::size_t i = 0; i < std::min(m_buys.size(), m_sells.size()); ++i)
            lines.push_back({m_buys[i], m_sells[i]});
        m_list.ShowLines(std::move(lines), Settings().open, AccountType() == ACCT_TYPE_CREDIT,
                         ValueLegs(m_buys, IsWeightBasket(m_head) ? 1 : m_size));
        const BasketTotals totals = SumLegs(m_buys, m_sells);
        m_buyTotals->SetText(Format("委买：%d只，%0.2f万", totals.buyCount, totals.buyAmount / 10000));
        m_sellTotals->SetText(Format("委卖：%d只，%0.2f万", totals.sellCount, totals.sellAmount / 10000));
        m_sellable->SetText(Format("组合可卖: %0.2f万", totals.sellableValue / 10000));
        CDataMgr& hub = CDataMgr::GetInstance();
        const ACCTINFO* account = hub.CurrentAccount();
        const auto queries = account ? hub.accounts.GetDataMgr(account->nAcctType, account->nLinkId) : nullptr;
        const auto funds = queries ? queries->FirstRow<tagAns_Fun1023_0>() : std::nullopt;
        m_funds->SetText(funds ? Format("可用资金: %0.2f万", funds->dAvailable / 10000) : "可用资金: --.--万");
        Invalidate();
    }

    /// The members with their sample quantities for the size, one "code|name|quantity" line each, as a sheet.
    void ExportMembers()
    {
        std::string text;
        const double units = IsWeightBasket(m_head) ? 1 : m_size;
        for (const COMBLEG& leg : m_buys)
            text += Format("%s|%s|%d\n", leg.code.view(), leg.name.view(), static_cast<int>(leg.target * units));
        if (!text.empty())
            baskets::CVQBasketStore::GetInstance().SaveCurCombToExcelFile(text, m_head.name.view(), '|', '\n');
    }

    void Replace()
    {
        if (m_buys.empty()) {
            VQMessageBox(this, "请先选择组合", "替代停牌", MB_ICONINFORMATION);
            return;
        }
        if (const auto replacement = EditReplacement(this, CDataMgr::GetInstance().replacements, m_head.id, m_buys)) {
            Apply(*replacement);
            ShowLegs();
        }
    }

    /// The legs follow the market: every 1.5 s while the window shows, every 6 s while it is hidden.
    void OnShowWindow(bool shown) override
    {
        CVQWnd_Base::OnShowWindow(shown);
        SetTimer(kRecalcTimer, shown ? 1500 : 6000);
    }

    void OnTimer(UINT id) override
    {
        if (id == kRecalcTimer && m_group.GetFocusItem() != m_sizeItem)
            Recalc();
    }

    /// "买入组合" and "卖出组合" open the order window on the basket, sized as typed here.
    void Send(char side)
    {
        if (m_members.empty()) {
            VQMessageBox(this, "请先选择组合", "提示", MB_ICONINFORMATION);
            return;
        }
        CDataMgr& hub = CDataMgr::GetInstance();
        const ACCTINFO* account = hub.CurrentAccount();
        if (!account || !hub.accounts.GetTradeMgr(account->nAcctType, account->nLinkId)) {
            VQMessageBox(this, "请先登录证券或信用账户！", "提示", MB_ICONINFORMATION);
            return;
        }
        m_group.UpdateData(true);
        if (const auto refused = CheckOrderSize(m_head, m_size)) {
            VQMessageBox(this, *refused, "风险警告！！", MB_ICONWARNING);
            return;
        }
        OrderWindowSubject subject{
            .kind = side == SIDE_BUY ? OrderWindowKind::Buy : OrderWindowKind::Sell, .basket = m_head, .size = m_size};
        subject.makeLegs = [this, side](double size) {
            m_size = size;
            m_group.UpdateData(false);
            Recalc();
            return side == SIDE_BUY ? m_buys : m_sells;
        };
        OpenOrderWindow(this, std::move(subject));
        Recalc();
    }

    baskets::VQCOMBHEAD m_head{};
    std::vector<baskets::VQCOMBDETAIL> m_members;
    std::vector<COMBLEG> m_buys, m_sells;
    double m_size = 1;
    VQCtrlGroup_Item* m_name = nullptr;
    VQCtrlGroup_Item* m_sizeLabel = nullptr;
    VQCtrlGroup_Item* m_sizeItem = nullptr;
    VQCtrlGroup_Item* m_buy = nullptr;
    VQCtrlGroup_Item* m_sell = nullptr;
    VQCtrlGroup_Item* m_settings = nullptr;
    VQCtrlGroup_Item* m_replace = nullptr;
    VQCtrlGroup_Item *m_buyTotals = nullptr, *m_sellTotals = nullptr, *m_funds = nullptr, *m_sellable = nullptr;
    VQCtrlGroup_Item* m_recalc = nullptr;
    CVQWnd_AccountMgr m_bar;
    CVQList_CombStockHQ m_list;
};

class CVQView_BasketOrders : public CVQView {
private:
    int OnCreate() override
    {
        if (CVQView::OnCreate() < 0)
            return -1;
        CDataMgr& hub = CDataMgr::GetInstance();
        hub.Init(this);
        hub.accounts.RegObserver(GetSafeHwnd());
        const HWND self = GetSafeHwnd();
        hub.orders.SetListener(
            this, [self](std::vector<COMBORDERINFO>) { tt::PostMessage(self, WM_BASKET_ORDERS_CHANGED, 0, 0); });
        m_baskets->CreateDocked("组合列表", *this, 1);
        m_trade->CreateDocked("组合交易", *this, 2);
        m_orders->CreateDocked("已执行组合单", *this, 3);
        m_details->CreateDocked("组合明细", *this, 4);
        DockPanes(0.18f);
        m_baskets->onFolded = [this] {
            const int width = std::max(GetClientRect().Width(), 1);
            const int side = m_baskets->IsFolded() ? CVQWnd_CombBuildAndDisplayMgr::kFoldedWidth
                                                   : CVQWnd_CombBuildAndDisplayMgr::kOpenWidth;
            DockPanes(std::min(static_cast<float>(side) / static_cast<float>(width), 0.5f));
        };
        m_orders->OnChosen([this](std::int64_t orderId) { m_details->ShowOrder(orderId); });
        m_orders->OnReorder([this](const COMBORDERINFO& record) {
            const char state = record.head.state;
            if (state != COMB_STATE_OPENING && state != COMB_STATE_ADJUSTING && state != COMB_STATE_CLOSING)
                VQMessageBox(this, "组合已完成！", "提示", MB_ICONINFORMATION);
            else if (OpenReorderWindow(this, record.head.orderId))
                ShowOrders();
        });
        m_orders->OnCloseOrder([this](const COMBORDERINFO& record) {
            if (OpenCloseWindow(this, record.head.orderId))
                ShowOrders();
        });
        m_trade->onAccountChosen = [this] { ShowOrders(); };
        m_details->onCloseOrder = [this](std::int64_t orderId) {
            if (OpenCloseWindow(this, orderId))
                ShowOrders();
        };
        m_details->onCloseHeld = [this](const baskets::VQCOMBHEAD& basket) { m_trade->SellHeld(basket); };
        m_baskets->List().onChosen = [this](const baskets::VQCOMBHEAD& head) { m_trade->Choose(head); };
        m_trade->onBasketChosen = [this](const baskets::VQCOMBHEAD& head) { m_baskets->List().SelectBasket(head.id); };
        baskets::CVQBasketStore::GetInstance().RegObserver(self);
        return 0;
    }

    /// The side bar beside the trade window, the order centre under it and the details under that, in this order.
    void DockPanes(float sideRatio)
    {
        DockVQWnd(*m_baskets, m_trade.get(), DockSide::Left, sideRatio);
        DockVQWnd(*m_orders, m_trade.get(), DockSide::Bottom, 0.55f);
        DockVQWnd(*m_details, m_orders.get(), DockSide::Bottom, 0.5f);
    }

    void OnDestroy() override
    {
        CDataMgr::GetInstance().orders.SetListener(this, {});
        baskets::CVQBasketStore::GetInstance().UnRegObserver(GetSafeHwnd());
        CVQView::OnDestroy();
    }

    void OnShowWindow(bool shown) override
    {
        CVQView::OnShowWindow(shown);
        if (!shown)
            return;
        if (!std::exchange(m_accountsLoaded, true)) {
            CDataMgr::GetInstance().accounts.InitUserInfo();
            CDataMgr::GetInstance().AccountsChanged();
        }
        m_baskets->List().Reload();
        m_trade->ReloadBaskets();
        m_trade->ReloadAccounts();
        ShowOrders();
    }

    void ShowOrders()
    {
        const ACCTINFO* account = CDataMgr::GetInstance().CurrentAccount();
        m_orders->Show(account ? CDataMgr::GetInstance().orders.AccountOrders(account->szAcctNo.view())
                               : std::vector<COMBORDERINFO>{});
        m_details->Refresh();
    }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_TRADE_LINK_EVENT:
            CDataMgr::GetInstance().accounts.OnLinkEvent(wParam, lParam);
            CDataMgr::GetInstance().AccountsChanged();
            m_trade->ReloadAccounts();
            ShowOrders();
            return 1;
        case WM_BASKET_ORDERS_CHANGED: ShowOrders(); return 1;
        case WM_TRADE_NOTIFY:
            if (wParam == baskets::COMB_NOTIFY) {
                m_baskets->List().Reload();
                m_trade->ReloadBaskets();
            }
            return CVQView::OnMessage(message, wParam, lParam);
        default: return CVQView::OnMessage(message, wParam, lParam);
        }
    }

    OwnedWnd<CVQWnd_CombBuildAndDisplayMgr> m_baskets = MakeWnd<CVQWnd_CombBuildAndDisplayMgr>();
    OwnedWnd<CVQWnd_CombTradeMgr> m_trade = MakeWnd<CVQWnd_CombTradeMgr>();
    OwnedWnd<CVQWnd_CombOrderMgr> m_orders = MakeWnd<CVQWnd_CombOrderMgr>();
    OwnedWnd<CVQWnd_CombDetail> m_details = MakeWnd<CVQWnd_CombDetail>(CDataMgr::GetInstance().accounts);
    bool m_accountsLoaded = false;
};

class CVQResource_BasketOrders : public CVQResource {
public:
    void OnInitResource() override
    {
        LoadDockView({.id = kViewId,
                      .title = kCaption,
                      .viewClass = RuntimeClassOf<CVQView_BasketOrders>(),
                      .size = {1400, 700}});
    }

    void OnOpenUserDocument() override { tradechannel::RegisterModule(kViewId, kCaption); }

    void OnCloseUserDocument() override { CDataMgr::GetInstance().Release(); }

    CommandValue ResourceData(const ResourceCommand& command) override
    {
        if (command.id == RESCMD_BASKET_OPEN)
            OpenFurtherView();
        return -1;
    }
};

void OpenFurtherView()
{
    if (!FindVQView(kViewId)) {
        ActiveVQView(kViewId);
        return;
    }
    // A closed further view leaves its id free again.
    int free = 0;
    for (int id = kFirstFurtherViewId; id <= kLastFurtherViewId && free == 0; ++id)
        if (!FindVQView(id))
            free = id;
    if (free == 0) {
        VQMessageBox(nullptr, kTooManyViews, "新开窗口", MB_OK);
        return;
    }
    LoadDockView({.id = free,
                  .title = Format("%s%d", kCaption, free - kFirstFurtherViewId + 1),
                  .viewClass = RuntimeClassOf<CVQView_BasketOrders>(),
                  .size = {1400, 700},
                  .listed = false});
    ActiveVQView(free);
}

}  // namespace
}  // namespace tt::trading::basketorders

TT_CONVENTION_PLUGIN(tt::trading::basketorders::kViewId, "BasketOrders", tt::trading::basketorders::kCaption,
                     tt::trading::basketorders::CVQResource_BasketOrders)
