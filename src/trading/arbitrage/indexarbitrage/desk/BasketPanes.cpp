// "组合头信息" and "组合明细": the baskets, and the current basket against the arbitrage contract with "开仓".

#include "base/Format.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/arbitrage/indexarbitrage/Shared.h"
#include "trading/arbitrage/indexarbitrage/api/ArbSystemMgr.h"
#include "trading/arbitrage/indexarbitrage/api/CombMgr.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"
#include "trading/arbitrage/indexarbitrage/api/TradeTypes.h"
#include "trading/arbitrage/indexarbitrage/desk/Dialogs.h"
#include "trading/arbitrage/indexarbitrage/desk/Panes.h"
#include "trading/arbitrage/indexarbitrage/desk/Pictures.h"
#include "trading/core/api/PriceModes.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/tickets/common/api/ButtonFaces.h"

namespace tt::trading::indexarbitrage {
namespace {

using namespace TradeColor;
using namespace baskets;

// Shows the baskets with the commands to create, modify and delete them, and the pane where the
// current basket is sized against a futures contract and opened. The panes keep little of their
// own: choices and typed values go to the basket, futures and settings managers, and the results
// come back as notices. Selecting a basket sets up the pane for its kind, and a later refresh
// brings the rows and figures. Typed lots, copies or amounts are stored, the quantities are marked
// not ready, and the basket manager is woken to size them again.
constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 128, 0), kBlue = RGB(0, 0, 255), kPriceRed = RGB(250, 0, 0);
/// The most positions that one pair of accounts may hold.
constexpr int kMostPositions = 32;

enum CombHeadCommand : UINT { CMD_NEW_COMB = 1000, CMD_MODIFY_COMB = 1001, CMD_DELETE_COMB = 1002 };
// The numbers repeat those of the basket list's commands; each pane handles only the commands of
// its own control group, so they do not meet.
enum CombDetailCommand : UINT { CMD_TRADE_SET = 1000, CMD_OPEN = 1001, CMD_REFRESH = 1002 };
/// Processor commands of the basket list: download the selected basket's data, or all baskets'.
enum CombListCommand : UINT { CMD_DOWNLOAD_COMB = 5921, CMD_DOWNLOAD_ALL = 5922 };

/// Layout of the new-order pane.
constexpr int kChooserBand = 25, kColumnWidth = 200, kSummaryHeight = 22;
/// The control column's settings, down to the matching switch, and its figures with "开仓", up from its bottom.
constexpr int kSettingsHeight = 100, kFiguresHeight = 129;

/// A control and its place, from the corner of the block that it stands in.
struct Placement {
    VQCtrlGroup_Item* item;
    CRect rect;
};
// Keeps the layout tables independent of where a block stands. With the corner at 600, 44, a
// rectangle {3, 6, 72, 24} is placed at {603, 50, 672, 68}.
void PlaceFrom(CPoint corner, std::initializer_list<Placement> placements)
{
    for (const Placement& placement : placements)
        placement.item->Place(placement.rect.Moved(corner));
}

// The store's classifying functions take a whole basket head, while the panes hold only a kind.
// The other fields stay at their defaults.
VQCOMBHEAD HeadOfKind(int kind)
{
    VQCOMBHEAD head;
    head.kind = kind;
    return head;
}

// The two kinds that UserSelected protects from being modified or deleted.
bool IsSystemBasket(int kind)
{
    return kind == COMB_KIND_SYSTEM_WEIGHT || kind == COMB_KIND_SYSTEM_QUANTITY;
}

/// Weight baskets give the spot side as an amount, the others as a number of copies.
bool IsWeightKind(int kind)
{
    return kind == COMB_KIND_WEIGHT || kind == COMB_KIND_SYSTEM_WEIGHT || kind == COMB_KIND_LONG_SHORT_WEIGHT;
}

// Values closer to zero than kNothing get colour 0, so rounding remains do not turn a flat figure
// red or green.
void SignedColor(double value, ListCell& cell)
{
    cell.textColor = value > kNothing ? kRed : value < -kNothing ? kGreen : 0;
}

/// A count of the basket's stocks, blank at none; in its own colour, where it has one.
ListColumn<COMBITEM> CountColumn(std::string_view caption, std::int32_t COMBITEM::*count,
                                 std::optional<COLORREF> color = {})
{
    std::function<void(const COMBITEM&, ListCell&)> paint;
    // The colour is copied into the lambda, which lives on in the column after this call has
    // returned. Without a colour the function stays empty.
    if (color)
        paint = [color = *color](const COMBITEM&, ListCell& cell) { cell.textColor = color; };
    return {caption,
            32,
            [count](const COMBITEM& item) { return item.*count > 0 ? std::to_string(item.*count) : std::string(); },
            {},
            std::move(paint)};
}

std::vector<ListColumn<COMBITEM>> CombHeadColumns()
{
    using C = COMBITEM;
    return {
        {"  ",
         25,
         [](const C&) { return std::string(); },
         {.align = ListAlign::Center},
         [](const C& item, ListCell& cell) {
             // The column has no text of its own; the mark is its whole content and appears only
             // for baskets of the system type.
             if (CVQBasketStore::GetCombType(HeadOfKind(item.kind)) == COMB_TYPE_SYSTEM)
                 cell.icon = &SystemBasketMark();
         }},
        {"  ",
         25,
         [](const C&) { return std::string(); },
         {.align = ListAlign::Center},
         [](const C& item, ListCell& cell) {
             // The mark goes to everything that is not classified as a quantity basket, so it is
             // not a test for weight baskets alone.
             if (CVQBasketStore::GetCombClassify(HeadOfKind(item.kind)) != COMB_CLASSIFY_QUANTITY)
                 cell.icon = &WeightBasketMark();
         }},
        {"组合名称", 120, &C::name},
        {"品种", 45, &C::stockCount},
        FigureColumn("市值(万)", 64, &C::marketValue, 2, InTenThousands),
        {"涨幅",
         56,
         &C::changeRatio,
         {.decimals = 2},
         [](const C& item, ListCell& cell) {
             // The ratio is a fraction: 0.0123 shows as "1.23%". Blank and colour are judged on
             // the percentage, after the multiplication, and a flat basket shows no text.
             const double percent = ReadMember(item, &C::changeRatio) * 100;
             cell.text = IsZero(percent) ? std::string() : Format("%0.2f%%", percent);
             SignedColor(percent, cell);
         }},
        FigureColumn("升跌", 56, &C::dayChangeAmount, 2, InTenThousands, SignedColor),
        CountColumn("停牌", &C::halted),
        CountColumn("涨停", &C::atUpperLimit, kRed),
        CountColumn("跌停", &C::atLowerLimit, kGreen),
    };
}

/// A quantity that shows only while positive.
ListColumn<COMBSTOCK> PositiveColumn(std::string_view caption, std::int32_t COMBSTOCK::*field)
{
    return {caption,
            64,
            [field](const COMBSTOCK& row) {
                // Zero and negative quantities both leave the cell blank; 300 shows as "300".
                const int value = ReadMember(row, field);
                return value > 0 ? std::to_string(value) : std::string();
            },
            {.align = ListAlign::Right}};
}

/// "取价": the price mode and its offset in steps; the futures row uses the futures tables.
std::string PriceChoiceText(const COMBSTOCK& row)
{
    // Mode and offset must be read from matching tables: the futures row takes the second plain
    // table with the "add" offsets, every other row the first one with the "float" offsets.
    const int table = row.accountType == LEG_FUTURES ? PRICE_TABLE_PLAIN2 : PRICE_TABLE_PLAIN;
    std::string text(GetPriceModeText(row.priceMode, table).szText);
    const int steps =
        GetPriceOffsetText(row.priceOffset, table == PRICE_TABLE_PLAIN ? OFFSET_TABLE_FLOAT : OFFSET_TABLE_ADD).nCode;
    // Only a positive offset needs its sign written: 2 gives "+2", while -1 brings its own minus.
    // An offset of 0 adds nothing, so the mode stands alone.
    if (steps != 0)
        text += Format(steps > 0 ? "+%d" : "%d", steps);
    return text;
}

std::vector<ListColumn<COMBSTOCK>> CombDetailColumns()
{
    using S = COMBSTOCK;
    return {
        {"代码", 64, &S::code},
        {"名称", 64, &S::name},
        FigureColumn("权重", 48, &S::weight, 3, AsPercent),
        ShortInBlueColumn("样本数量", 64, &S::targetQty),
        {"涨幅",
         50,
         &S::changeRatio,
         {.decimals = 2},
         [](const S& row, ListCell& cell) {
             const double ratio = ReadMember(row, &S::changeRatio);
             // The limit state decides what the cell says. At -1 the change itself shows, blank
             // when it is zero; 0, 1 and 2 replace it by the words for upper limit, lower limit
             // and halted. Any other value empties the cell.
             switch (ReadMember(row, &S::limitState)) {
             case -1:
                 cell.text = IsZero(ratio) ? std::string() : AsPercent(ratio);
                 cell.textColor = ratio < 0 ? kGreen : kPriceRed;
                 break;
             case 0: cell.text = "涨停", cell.textColor = kRed; break;
             case 1: cell.text = "跌停", cell.textColor = kGreen; break;
             case 2: cell.text = "停牌", cell.textColor = kBlue; break;
             default: cell.text.clear(); break;
             }
         }},
        {"现价",
         60,
         &S::last,
         {.decimals = 3},
         [](const S& row, ListCell& cell) {
             // A price of zero means that there is nothing to show. The colour comes from the
             // day's change and not from the price, so an unchanged stock is red like a rising
             // one.
             if (IsZero(ReadMember(row, &S::last)))
                 cell.text.clear();
             cell.textColor = ReadMember(row, &S::changeRatio) < -kNothing ? kGreen : kPriceRed;
         }},
        {"委托方式", 64,
         [](const S& row) {
             // Only receives the second result that the lookup insists on returning; the column
             // needs just the text.
             int function = 0;
             return std::string(CTradeTypeMgr::GetTradeTypeText(row.tradeSide, row.tradeKind, function));
         }},
        {"取价", 70, PriceChoiceText},
        {"委托价格",
         60,
         [](const S& row) {
             // The price is kept as an integer, and RoundedPriceText turns it into three decimals.
             // Zero or less leaves the cell blank.
             const int price = ReadMember(row, &S::orderPrice);
             return price > 0 ? RoundedPriceText(price, 3) : std::string();
         },
         {.align = ListAlign::Right}},
        PositiveColumn("委托数量", &S::orderQty),
        PositiveColumn("持仓数量", &S::holdQty),
        PositiveColumn("可用数量", &S::availQty),
        {"备注", 64, [](const S&) { return std::string(); }},
    };
}

}  // namespace

// The basket list.

CVQList_CombHead::CVQList_CombHead(CCombMgr& baskets) : CVQList_Managed(baskets)
{
    SetHeadDef<COMBITEM>(CombHeadColumns());
    EnableSort(false);
}

// Reloads and refreshes take the whole list again, while a selection only moves the cursor. A
// basket is recognised by both of its keys together.
void CVQList_CombHead::OnManagerChanged(LPARAM change)
{
    CCombMgr& baskets = m_manager;
    // The manager's refresh puts the current basket's figures into its entry, so the list takes the entries anew.
    if (change == COMB_LIST_RELOADED || change == COMB_REFRESHED) {
        SetListData(baskets.GetCombList());
    } else if (change == COMB_SELECTED) {
        const auto current = baskets.GetCurComb();
        for (int record = 0; current && record < GetRecordCount(); ++record) {
            const COMBITEM* item = GetRecordData<COMBITEM>(record);
            if (item->key1 == current->key1 && item->key2 == current->key2) {
                // Set before the cursor moves, so that if the move is reported as a change of
                // selection, the record already counts as chosen and is not selected a second
                // time.
                m_lastRecord = record;
                SetCursorLine(GetListRecord(record), false);
            }
        }
    }
}

// NewlyChosen compares with m_lastRecord, so landing on the same record again does not ask the
// manager to select it anew. The base class hears of the change in either case.
void CVQList_CombHead::OnChangedSelectItem(int line)
{
    if (const COMBITEM* item = NewlyChosen<COMBITEM>(*this, line, m_lastRecord))
        m_manager.SelectComb(item->key1, item->key2);
    CVQList_Base::OnChangedSelectItem(line);
}

void CVQList_CombHead::OnRButtonDown(UINT flags, CPoint point)
{
    // A right click only selects: the list has no menu.
    CVQList_Base::OnLButtonDown(flags, point);
}

bool CVQList_CombHead::OnVQProcessor(UINT command, CommandValue argument)
{
    CCombMgr& baskets = m_manager;
    if (command == CMD_DOWNLOAD_COMB) {
        // The manager is given a copy of the entry, since the pointer leads into the list's own
        // data, which a refresh replaces.
        if (const COMBITEM* item = GetSelectedData<COMBITEM>())
            baskets.DownloadComb(COMBITEM(*item));
        return true;
    }
    if (command == CMD_DOWNLOAD_ALL) {
        baskets.DownloadAllCombs();
        return true;
    }
    return CVQList_Base::OnVQProcessor(command, argument);
}

// The basket pane.

void CVQWnd_CombHead::CreateCtrl()
{
    m_list.Create("", this, 0);
    m_list.ShowWindow(true);
    m_title = &m_group.AddLabel("现货组合");
    m_new = &m_group.AddButton("+ 新建组合", CMD_NEW_COMB);
    m_modify = &m_group.AddButton("修改", CMD_MODIFY_COMB);
    m_delete = &m_group.AddButton("删除", CMD_DELETE_COMB);
    // The store answers at once, which loads the basket list.
    if (CVQBasketStore* store = GetBasketStore())
        store->RegObserver(GetSafeHwnd());
}

void CVQWnd_CombHead::ResetCtrlPos(const CRect&)
{
    if (!m_title)
        return;
    const CRect client = GetClientRect();
    const int width = client.Width();
    m_title->Place({5, 7, 70, 29});
    // The buttons are laid out from the right edge, each from the one before it. In a pane 400
    // wide, "删除" takes 350 to 390, "修改" 290 to 330 and the new-basket button 190 to 260.
    const CRect remove{width - 50, 4, width - 10, 26};
    const CRect modify{remove.left - 60, 4, remove.left - 20, 26};
    m_delete->Place(remove);
    m_modify->Place(modify);
    m_new->Place({modify.left - 100, 4, modify.left - 30, 26});
    m_list.MoveWindow({client.left, 33, width - 5, client.bottom});
}

void CVQWnd_CombHead::OnDraw(CDC& dc)
{
    PaintPaneGround(dc, GetClientRect());
    m_group.OnDraw(dc);
}

void CVQWnd_CombHead::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    CCombMgr& baskets = m_desk.baskets;
    // NoticeOf reads through lParam, so a notice without one is passed over.
    if (wParam == COMB_NOTIFY && lParam) {
        // Every change of the store, from an added basket to refreshed values, reloads the list.
        const int event = NoticeOf(lParam).event;
        // Relies on the store's events being numbered without gaps from COMB_ADDED to COMB_VALUES;
        // an event placed outside that range would not reload the list.
        if (event >= COMB_ADDED && event <= COMB_VALUES)
            baskets.LoadCombList();
    } else if (wParam == COMB_SHOW_DETAIL) {
        if (const auto current = baskets.GetCurComb())
            baskets.LoadCombStocks(*current);
    }
}

// Returns a copy, so the entry stays valid while a message box is open and the list may be
// refilled.
std::optional<COMBITEM> CVQWnd_CombHead::Selected() const
{
    if (const COMBITEM* item = m_list.GetSelectedData<COMBITEM>())
        return *item;
    return std::nullopt;
}

void CVQWnd_CombHead::OnCtrlGroupCommand(UINT id)
{
    switch (id) {
    case CMD_NEW_COMB: m_desk.baskets.CreateComb(); break;
    case CMD_MODIFY_COMB: ModifySelected(); break;
    case CMD_DELETE_COMB: DeleteSelected(); break;
    default: break;
    }
}

// Empty both when nothing is selected and when the basket is the system's; only the second case
// brings a message. The refusal is a format string whose %s takes the basket's name.
std::optional<COMBITEM> CVQWnd_CombHead::UserSelected(std::string_view refusal)
{
    const auto item = Selected();
    if (item && IsSystemBasket(item->kind)) {
        VQMessageBox(this, Format(refusal, item->name), "提示", MB_ICONWARNING);
        return std::nullopt;
    }
    return item;
}

void CVQWnd_CombHead::ModifySelected()
{
    if (UserSelected("%s,是系统组合无法修改!"))
        m_desk.baskets.ModifyComb(-1, -1);
}

// The system's baskets are refused before the question is asked, and only an explicit OK deletes.
void CVQWnd_CombHead::DeleteSelected()
{
    const auto item = UserSelected("%s,是系统组合无法删除!");
    if (!item)
        return;
    if (VQMessageBox(this, Format("%s,是否删除该组合？", item->name), "提示", MB_OKCANCEL | MB_ICONWARNING) == IDOK)
        m_desk.baskets.DeleteComb(-1, -1);
}

// The legs of the current basket.

CVQList_CombDetail::CVQList_CombDetail(CCombMgr& baskets) : CVQList_Managed(baskets)
{
    SetListItemOrder(true, 24);
    SetHeadDef<COMBSTOCK>(CombDetailColumns());
    EnableSort(true);
    m_copyMenu = true;
}

// A selection changes only the columns; the rows wait for the refresh that follows once the
// manager has them.
void CVQList_CombDetail::OnManagerChanged(LPARAM change)
{
    CCombMgr& baskets = m_manager;
    if (change == COMB_REFRESHED) {
        SetListData(baskets.GetCombStocks());
    } else if (change == COMB_SELECTED) {
        const auto current = baskets.GetCurComb();
        // With no current basket this is false, so the weight column is hidden then too.
        const bool weights = current && IsWeightKind(current->kind);
        // The column is found by its caption, so the text here has to stay the same as in
        // CombDetailColumns.
        for (VQLISTCTRL_HEAD& head : GetHeads())
            if (head.title == "权重")
                head.hidden = !weights;
    }
}

// The new-order pane.

CVQWnd_CombDetail::CVQWnd_CombDetail(const DeskServices& desk) : m_desk(desk), m_accounts(desk), m_list(desk.baskets)
{
    m_baskets.reserve(20);
    m_contracts.reserve(30);
}

void CVQWnd_CombDetail::CreateCtrl()
{
    m_accounts.Create("", this, 0);
    m_accounts.ShowWindow(true);
    // The account strip can change its height by itself, and everything below it hangs on that
    // height.
    m_accounts.onHeightChanged = [this] { RelayoutCtrls(); };
    m_list.Create("", this, 1);
    m_list.ShowWindow(true);

    const VQPROPERTY_FORMAT lots{0, 100000, 0, 1.0}, spot{0, 1000000, 2, 0.01};
    // A negative count of copies reaches CopiesTyped, which makes it one: a box that stopped at 0 would keep 0.
    const VQPROPERTY_FORMAT copies{-1000000, 1000000, 2, 0.01};
    m_title = &m_group.AddLabel("新建套利单");
    // The chooser writes its line number into m_basketIndex, which BasketChosen reads. The
    // contract chooser works the same way with m_contractIndex.
    m_basketChooser = &m_group.AddCombo({}, &m_basketIndex).OnChange([this] { BasketChosen(); });
    m_contractChooser = &m_group.AddCombo({}, &m_contractIndex).OnChange([this] { ContractChosen(); });
    m_buyMark = &m_group.AddLabel("买").SetTextColor(kRed);
    m_vs = &m_group.AddLabel("VS");
    m_sellMark = &m_group.AddLabel("卖").SetTextColor(kGreen);
    // Reverse positions are not offered yet: the box stays disabled.
    m_reverseCheck = &m_group.AddCheck("反向", &m_reverse).Enable(false);
    m_modeLabel = &m_group.AddLabel("委托方式:");
    m_settings = &m_group.AddButton("设置...", CMD_TRADE_SET).SetTextColor(kBlue);
    m_lotsLabel = &m_group.AddLabel("期货数量:");
    m_lotsEdit = &m_group.AddNumber(&m_lots, lots).OnChange([this] { LotsTyped(); });
    m_lotsUnit = &m_group.AddLabel("手");
    m_spotLabel = &m_group.AddLabel("现货金额:");
    m_copiesEdit = &m_group.AddNumber(&m_copies, copies).OnChange([this] { CopiesTyped(); });
    m_amountEdit = &m_group.AddNumber(&m_amount, spot).OnChange([this] { AmountTyped(); });
    m_spotUnit = &m_group.AddLabel("万元");
    m_matchCheck = &m_group.AddCheck("自动匹配", &m_autoMatch).OnChange([this] { MatchingToggled(); });
    // Builds the three labels of a figure in the order of FigureLine's members. The value starts
    // as dashes until FiguresRefreshed has something to show.
    const auto figureLine = [this](std::string_view caption, std::string_view unit) {
        return FigureLine{&m_group.AddLabel(caption), &m_group.AddLabel("--.--").SetTextColor(kRed),
                          &m_group.AddLabel(unit)};
    };
    m_indexBasis = figureLine("指数基差：", "点");
    m_exposure = figureLine("期现敞口：", "万");
    m_bookBasis = figureLine("盘口基差：", "点");
    m_summary = &m_group.AddLabel(
        "[现货]品种：0  市值：0.0万  预估双边费用：0.0元  日升跌：0.0万(0.0%) 涨停：0 跌停：0 停牌：0");
    m_open = &m_group.AddButton("开仓", CMD_OPEN);
    m_open->Control<CButton>().SetFaces(OrderButtonFaces("开仓", kRed), kOrderButtonFaceCount);
    m_refresh = &m_group.AddLink("刷新", CMD_REFRESH).SetTextColor(kBlue).Show(false);
    // The copies box shares its place with the amount box, so one of them has to start hidden;
    // BasketSelected switches them by the kind of basket.
    m_copiesEdit->Show(false);

    // The observers are registered once the controls exist, because the notice handlers use them
    // without checking for null.
    m_desk.futures.RegObserver(GetSafeHwnd());
    m_desk.baskets.RegObserver(GetSafeHwnd());
    // The settings take over the state that the check box starts with, so both agree before a
    // basket is selected.
    m_desk.settings.SetWeightAutoMatch(m_autoMatch);
    ApplyMatchingText();
}

void CVQWnd_CombDetail::ResetCtrlPos(const CRect&)
{
    // Of the controls placed below, only the refresh link is made after this button, so a layout
    // that is asked for too early, for instance by the account strip, stops here.
    if (!m_open)
        return;
    const CRect client = GetClientRect();
    const int width = client.Width(), height = client.Height();
    // The accounts take a second row only where the figures and "开仓" still fit under it.
    const int wanted = m_accounts.HeightFor(width);
    // The summary, its gap and the figures need 22 + 3 + 129 = 154. A strip that wants 50
    // therefore gets it from a height of 204 on; in a lower pane it is held to one row.
    const int top = height - kSummaryHeight - 3 - kFiguresHeight >= wanted ? wanted : CVQWnd_AcctInfo::kOneRowHeight;
    m_accounts.MoveWindow({0, 0, width, top});

    PlaceFrom({0, top}, {{m_title, {5, 6, 75, 24}},
                         {m_basketChooser, {90, 3, 190, 23}},
                         {m_buyMark, {195, 6, 210, 24}},
                         {m_vs, {215, 6, 230, 24}},
                         {m_sellMark, {235, 6, 250, 24}},
                         {m_contractChooser, {255, 3, 325, 23}},
                         {m_reverseCheck, {340, 5, 390, 23}}});

    // The control column holds the order's settings at its top and the figures with "开仓" at its bottom; a pane too
    // low for the two, one above the other, sets them side by side, in two columns.
    const int column = top + kChooserBand - 6, bottom = height - kSummaryHeight - 3;
    // One column is enough when the figures, measured up from the bottom, start no higher than the
    // settings end. With the account strip 25 high that holds from a pane height of 298: the
    // settings end at 144 and the figures start at 144. One pixel less and the blocks go side by
    // side.
    const bool sideBySide = bottom - kFiguresHeight < column + kSettingsHeight;
    const int controls = sideBySide ? 2 * kColumnWidth : kColumnWidth;
    // The list gets whatever the control columns leave, plus one pixel. A pane 1000 wide puts its
    // right edge at 801 beside one column and at 601 beside two.
    m_list.MoveWindow({0, top + kChooserBand, width - controls + 1, height - kSummaryHeight - 3});

    const int left = width - controls;
    // The captions take the width of their five characters in the group's font.
    const CPoint settings{left, column};
    // The copies and amount boxes have the same rectangle on purpose; only one of them is visible
    // for a given basket.
    PlaceFrom(settings, {{m_modeLabel, {3, 6, 72, 24}},
                         {m_settings, {75, 4, 140, 26}},
                         {m_lotsLabel, {3, 32, 72, 50}},
                         {m_lotsEdit, {75, 30, 140, 52}},
                         {m_lotsUnit, {145, 32, 195, 50}},
                         {m_spotLabel, {3, 58, 72, 76}},
                         {m_copiesEdit, {75, 56, 140, 78}},
                         {m_amountEdit, {75, 56, 140, 78}},
                         {m_spotUnit, {145, 58, 195, 76}}});
    // With the matching on, the caption also names the price basis, so the box starts further left
    // to make room, and the refresh link stands to its right.
    if (m_autoMatch < 1)
        PlaceFrom(settings, {{m_matchCheck, {75, 82, 160, 100}}});
    else
        PlaceFrom(settings, {{m_matchCheck, {30, 82, 160, 100}}, {m_refresh, {162, 82, 195, 100}}});
    // The figures always take the rightmost column. With a single column that is the same left
    // edge as the settings have.
    const int figures = width - kColumnWidth;
    m_open->Place({figures + 30, bottom - 66, figures + 173, bottom});
    const auto placeLine = [figures](const FigureLine& line, int lineTop) {
        line.caption->Place({figures + 20, lineTop, figures + 85, lineTop + 18});
        line.value->Place({figures + 85, lineTop, figures + 145, lineTop + 18});
        line.unit->Place({figures + 145, lineTop, figures + 175, lineTop + 18});
    };
    // The lines stack upward from the button, whose top is 66 above the bottom, in steps of 20.
    // The lowest ends at 71, just clear of it.
    placeLine(m_bookBasis, bottom - 89);
    placeLine(m_indexBasis, bottom - 109);
    placeLine(m_exposure, bottom - kFiguresHeight);
    // Under the settings and "开仓" too, which end above it.
    m_summary->Place({5, height - kSummaryHeight, width - 5, height});
}

void CVQWnd_CombDetail::OnDraw(CDC& dc)
{
    PaintPaneGround(dc, GetClientRect(), true);
    m_group.OnDraw(dc);
}

bool CVQWnd_CombDetail::IsWeightBasket() const
{
    // Goes by the kind noted at the last selection, so between two selections it answers without
    // asking the manager.
    return IsWeightKind(m_basketKind);
}

void CVQWnd_CombDetail::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam == NOTICE_COMB_CHANGED) {
        if (lParam == COMB_LIST_RELOADED)
            BasketsReloaded();
        else if (lParam == COMB_SELECTED)
            BasketSelected();
        else if (lParam == COMB_REFRESHED)
            FiguresRefreshed();
    } else if (wParam == NOTICE_FUT_CHANGED) {
        // Only a contract that was picked leads to a new sizing; other futures notices just bring
        // the chooser up to date.
        ContractsRefreshed(lParam == FUT_PICKED);
    }
    Invalidate();
}

void CVQWnd_CombDetail::BasketsReloaded()
{
    // Kept in the same order as the chooser's lines, so that m_basketIndex counts in both.
    m_baskets = m_desk.baskets.GetCombList();
    std::vector<std::string> names;
    for (const COMBITEM& item : m_baskets)
        names.push_back(item.name.str());
    CComboBox& chooser = m_basketChooser->Control<CComboBox>();
    chooser.SetItems(names);
    // Nothing shows as chosen before a basket is selected.
    const auto current = m_desk.baskets.GetCurComb();
    // The old index is used only if it still falls inside the new list; after a reload to fewer
    // baskets the chooser shows no choice instead of pointing past the end.
    chooser.SetCurSel(current && m_basketIndex < static_cast<int>(m_baskets.size()) ? m_basketIndex : -1);
}

// Prepares the pane for the newly selected basket: its kind, the caption and unit of the spot
// side, the box to type in, and the matching that was stored for its class. The figures themselves
// come later, with the refresh.
void CVQWnd_CombDetail::BasketSelected()
{
    CTradeSetMgr& settings = m_desk.settings;
    const auto current = m_desk.baskets.GetCurComb();
    if (!current)
        return;
    m_basketKind = current->kind;
    m_classify = CVQBasketStore::GetCombClassify(HeadOfKind(current->kind));
    if (m_classify == COMB_CLASSIFY_WEIGHT) {
        m_spotLabel->SetText("现货金额:");
        m_spotUnit->SetText("万元");
        m_copiesEdit->Show(false);
        m_amountEdit->Show(true);
    } else if (m_classify == COMB_CLASSIFY_QUANTITY) {
        m_spotLabel->SetText("现货数量:");
        m_spotUnit->SetText("份");
        m_amountEdit->Show(false);
        m_copiesEdit->Show(true);
    }
    const auto found = std::ranges::find_if(
        m_baskets, [&](const COMBITEM& item) { return item.key1 == current->key1 && item.key2 == current->key2; });
    if (found != m_baskets.end()) {
        m_basketIndex = static_cast<int>(found - m_baskets.begin());
        // The matching is remembered separately for weight and for quantity baskets, so changing
        // between them brings back each one's own setting. MatchingToggled writes the same two
        // values.
        m_autoMatch = m_classify == COMB_CLASSIFY_WEIGHT ? settings.GetWeightAutoMatch() : settings.GetQtyAutoMatch();
        m_group.UpdateData(false);
        ApplyMatchingText();
    }
    // Lets the next FiguresRefreshed write the stored values into the edits once.
    m_focusResets = 1;
}

void CVQWnd_CombDetail::FiguresRefreshed()
{
    const auto current = m_desk.baskets.GetCurComb();
    if (!current)
        return;
    // An unknown figure shows dashes in colour 0. A known one is green only when clearly below
    // zero, so zero is red.
    const auto showFigure = [](const FigureLine& line, bool known, double value) {
        line.value->SetText(known ? Format("%0.2f", value) : "--.--");
        line.value->SetTextColor(!known ? 0 : value < -kNothing ? kGreen : kRed);
    };
    showFigure(m_indexBasis, current->futuresSideValue > kNothing, current->basis);
    // Amounts arrive in yuan and are shown in units of ten thousand: 1234567 appears as 123.46. An
    // exposure of zero counts as unknown.
    showFigure(m_exposure, !IsZero(current->valueLessIndex), current->valueLessIndex / 10000);
    showFigure(m_bookBasis, !IsZero(current->basis), current->expectedSpread);
    m_summary->SetText(Format(
        "[现货]品种：%d  市值：%0.2f万  预估双边费用：%0.2f元  日升跌：%0.2f万(%0.2f%%) 涨停：%d 跌停：%d 停牌：%d",
        current->stockCount, current->marketValue / 10000, current->fees, current->valueChange / 10000,
        current->changeRatio * 100, current->atUpperLimit, current->atLowerLimit, current->halted));

    CTradeSetMgr& settings = m_desk.settings;
    if (IsWeightBasket()) {
        m_copiesEdit->Show(false);
        m_amountEdit->Show(true);
        // Without matching, the amount is the user's own. With it, the amount follows the futures
        // side and is written back as the spot amount, so whoever reads the settings finds the
        // matched value.
        if (m_autoMatch < 1) {
            m_amount = settings.GetSpotAmount();
        } else {
            m_amount = settings.GetFutAmount();
            settings.SetSpotAmount(m_amount);
        }
        m_amountEdit->Enable(m_autoMatch < 1);
    } else {
        m_amountEdit->Show(false);
        m_copiesEdit->Show(true);
        // Overwrites both m_copies and m_lots with the stored pair; the boxes themselves change
        // only further down.
        settings.GetUnitsAndLots(m_copies, m_lots);
        m_copiesEdit->Enable(m_autoMatch < 1);
    }
    // The first refresh after a selection shows the values; later ones leave what the user is typing alone.
    if (m_focusResets > 0) {
        m_group.SetFocusItem(nullptr);
        m_group.UpdateData(false);
        --m_focusResets;
    } else if (m_autoMatch >= 1) {
        ShowMatchedSpot();
    }
}

void CVQWnd_CombDetail::ShowMatchedSpot()
{
    // Nobody types into the spot edit while the matching fills it, so it follows every change of the futures lots.
    if (IsWeightBasket()) {
        // The value is noted as taken before it is put into the box. If that sets off AmountTyped,
        // it finds nothing new and does not start another sizing; the copies below work the same
        // way.
        m_takenAmount = m_amount;
        m_amountEdit->Control<CNumberEdit>().SetValue(m_amount);
    } else {
        m_takenCopies = m_copies;
        m_copiesEdit->Control<CNumberEdit>().SetValue(m_copies);
    }
}

void CVQWnd_CombDetail::ContractsRefreshed(bool picked)
{
    CFutMgr& futures = m_desk.futures;
    m_contracts.clear();
    std::vector<std::string> codes;
    // The order of the families fixes the order of the chooser's lines, and m_contracts is filled
    // alongside so that one index serves both.
    for (const int family : {FAMILY_IF, FAMILY_IH, FAMILY_IC})
        for (const FUTROW& row : futures.GetFutRows(family, false)) {
            codes.push_back(row.code.str());
            m_contracts.push_back(row);
        }
    // The chooser is filled again only when the contracts changed, so that an open drop-down stays as it is.
    CComboBox& chooser = m_contractChooser->Control<CComboBox>();
    // The counts are compared first, so the comparison of the texts runs only when both have the
    // same length and never asks for a line that is not there.
    const bool changed = static_cast<int>(codes.size()) != chooser.GetCount() ||
                         std::ranges::any_of(codes, [&, index = 0](const std::string& code) mutable {
                             return chooser.GetLBText(index++) != code;
                         });
    const auto arbitrage = futures.GetArbFuture();
    // Without an arbitrage contract, or with one that is not listed, found is the end and
    // m_contractIndex keeps its old value.
    const auto found = arbitrage ? std::ranges::find(m_contracts, arbitrage->code, &FUTROW::code) : m_contracts.end();
    if (found != m_contracts.end())
        m_contractIndex = static_cast<int>(found - m_contracts.begin());
    if (changed) {
        chooser.SetItems(codes);
        // Filling the chooser drops its choice, so it is set again; -1 shows none when the
        // contract is not in the list.
        chooser.SetCurSel(found != m_contracts.end() ? m_contractIndex : -1);
    }
    if (!picked || found == m_contracts.end())
        return;
    chooser.SetCurSel(m_contractIndex);
    CCombMgr& baskets = m_desk.baskets;
    // The calculation's own result decides whether the quantities count as ready.
    baskets.SetQtyReady(baskets.CalcTargetQty(m_desk.settings.GetPriceBasis()));
}

void CVQWnd_CombDetail::BasketChosen()
{
    if (m_basketIndex >= 0 && m_basketIndex < static_cast<int>(m_baskets.size()))
        m_desk.baskets.SelectComb(m_baskets[m_basketIndex].key1, m_baskets[m_basketIndex].key2);
}

void CVQWnd_CombDetail::ContractChosen()
{
    // The index may be -1 when the chooser shows no choice, so both ends are tested before it is
    // used.
    if (m_contractIndex >= 0 && m_contractIndex < static_cast<int>(m_contracts.size()))
        m_desk.futures.SetArbFuture(m_contracts[m_contractIndex], FUT_SELECTED);
    // The basket is sized anew against the other contract.
    BasketChosen();
}

void CVQWnd_CombDetail::LotsTyped()
{
    if (!m_desk.baskets.GetCurComb())
        return;
    // Typing 0 gives 1 lot, and the box is corrected at once.
    if (m_lots <= 1) {
        m_lots = 1;
        m_group.UpdateData(false);
        Invalidate();
    }
    // Compares with the last value taken over, so a change report that brings the same number does
    // not size the basket again.
    if (m_lots == m_takenLots)
        return;
    m_takenLots = m_lots;
    CTradeSetMgr& settings = m_desk.settings;
    double copies = m_copies, lots = 0;
    // For a weight basket m_copies is not what the user typed, so the stored copies are read and
    // written back unchanged beside the new lots. The lots read here are dropped.
    if (IsWeightBasket())
        settings.GetUnitsAndLots(copies, lots);
    settings.SetUnitsAndLots(copies, m_lots);
    // Marked as not ready before the manager is woken, so it does not wake to quantities that
    // still pass as valid for the old lots.
    m_desk.baskets.SetQtyReady(false);
    m_desk.baskets.Wake();
}

void CVQWnd_CombDetail::CopiesTyped()
{
    if (!m_desk.baskets.GetCurComb())
        return;
    // Also for the system's quantity baskets, whose copies are stored with the lots only.
    if (m_copies < 0) {
        m_copies = 1;
        m_group.UpdateData(false);
    }
    // Only the user's own quantity baskets store their copies from here; for other kinds the
    // number goes along when LotsTyped next stores the pair.
    if (m_basketKind != COMB_KIND_QUANTITY || m_copies == m_takenCopies)
        return;
    m_takenCopies = m_copies;
    m_desk.settings.SetUnitsAndLots(m_copies, m_lots);
    m_desk.baskets.SetQtyReady(false);
    m_desk.baskets.Wake();
}

void CVQWnd_CombDetail::AmountTyped()
{
    if (!m_desk.baskets.GetCurComb() || !IsWeightBasket())
        return;
    // An amount of zero or less becomes 1, in the box's unit of ten thousand yuan.
    if (m_amount <= 0) {
        m_amount = 1;
        m_group.UpdateData(false);
    }
    // ShowMatchedSpot also sets m_takenAmount, so an amount filled in by the matching is not
    // mistaken for a typed one.
    if (m_amount == m_takenAmount)
        return;
    m_takenAmount = m_amount;
    m_desk.settings.SetSpotAmount(m_amount);
    m_desk.baskets.SetQtyReady(false);
    m_desk.baskets.Wake();
}

void CVQWnd_CombDetail::MatchingToggled()
{
    CTradeSetMgr& settings = m_desk.settings;
    if (m_autoMatch < 1) {
        m_amountEdit->Enable(true);
    } else {
        m_amountEdit->Enable(false);
        // Turning the matching on needs a price basis. If the dialog ends in anything but OK, the
        // check is taken back, and the lines below store the matching as off.
        if (CVQDlg_SetBasePrice(m_desk.settings).DoModal(this) != IDOK) {
            m_autoMatch = 0;
            m_group.UpdateData(false);
        }
    }
    if (m_classify == COMB_CLASSIFY_WEIGHT)
        settings.SetWeightAutoMatch(m_autoMatch);
    else
        settings.SetQtyAutoMatch(m_autoMatch);
    CCombMgr& baskets = m_desk.baskets;
    // Sized at once rather than by waking the manager, since both the switch and the price basis
    // may just have changed.
    baskets.SetQtyReady(baskets.CalcTargetQty(settings.GetPriceBasis()));
    ApplyMatchingText();
}

// Names the price basis beside the check box and offers the refresh link only when matching at
// current prices, which move on after the sizing. The layout has to run again because ResetCtrlPos
// places the box and the link by m_autoMatch.
void CVQWnd_CombDetail::ApplyMatchingText()
{
    const bool current = m_desk.settings.GetPriceBasis() == BASIS_CURRENT;
    if (m_autoMatch < 1)
        m_matchCheck->SetText("自动匹配");
    else
        m_matchCheck->SetText(current ? "自动匹配(现价)" : "自动匹配(昨收)");
    m_refresh->Show(m_autoMatch >= 1 && current);
    ResetCtrlPos(GetClientRect());
    Invalidate();
}

void CVQWnd_CombDetail::OnCtrlGroupCommand(UINT id)
{
    if (id == CMD_TRADE_SET) {
        ShowTradeSetDlg(this, m_desk, 0, m_desk.settings.GetCurDirection());
    } else if (id == CMD_OPEN) {
        OpenPosition();
    } else if (id == CMD_REFRESH) {
        CCombMgr& baskets = m_desk.baskets;
        // Sizes the basket again with the prices of this moment and leaves the settings as they
        // are.
        baskets.SetQtyReady(baskets.CalcTargetQty(m_desk.settings.GetPriceBasis()));
    }
}

void CVQWnd_CombDetail::OpenPosition()
{
    // With 31 positions another may be opened, with 32 it is refused. The message spells the
    // number out, so it has to change together with kMostPositions.
    if (m_desk.positions.GetHeadCount() >= kMostPositions) {
        VQMessageBox(this, "当前账号操作的套利单数已达上限32个！\n请删除部分套利单后再新建！", "提示",
                     MB_ICONINFORMATION);
        return;
    }
    LogUsagePoint(LOG_FROM_INDEX_ARBITRAGE, "期指开仓", "922600640002");
    CVQDlg_TradeBuild dialog(m_desk);
    // The mode is set before the dialog runs; the same dialog also serves closing and reordering,
    // under other modes.
    dialog.SetMode(BUILD_OPEN);
    dialog.DoModal(this);
}

}  // namespace tt::trading::indexarbitrage
