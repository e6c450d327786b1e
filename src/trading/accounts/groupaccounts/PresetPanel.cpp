/*
 * Lets the user keep named sets of orders and send one as a batch. The window reads the sets from
 * the desk's preset store into a list with one line per set; when the chosen line changes, a
 * callback refreshes copies of that set's orders and puts them into a separate order list. The
 * dialog edits its own copy of a set, which reaches the store when it is confirmed. Lines carry a
 * set's id, by which the stored set is looked up when an action needs it. For sending, the rows
 * ticked in the order list are built into a batch, confirmed, and passed to the execute window.
 */
#include "trading/accounts/groupaccounts/PresetPanel.h"

#include "base/Format.h"
#include "frameworkapi/controls/ListColumn.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "trading/accounts/groupaccounts/BatchList.h"
#include "trading/accounts/groupaccounts/Desk.h"
#include "trading/accounts/groupaccounts/ExecuteWindow.h"
#include "trading/accounts/groupaccounts/ListSetup.h"
#include "trading/core/api/PriceModes.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/tickets/common/api/QuantityInput.h"

#include <algorithm>

namespace tt::trading::groupaccounts {
namespace {

enum PresetCommand : UINT { IDC_NEW = 2625, IDC_EDIT = 2626, IDC_DELETE = 2627, IDC_PLACE = 2632 };
constexpr UINT kCopyCommand = 90000;
constexpr COLORREF kBlack = 0;

constexpr int kButtonTop = 4, kButtonBottom = 28, kButtonLeft = 2, kButtonWidth = 60, kButtonGap = 16;
constexpr int kListBottom = 204;
constexpr CRect kPlaceButton{13, 208, 209, 254};
constexpr CSize kLinesSize{760, 220};
constexpr int kBandHeight = 24;
constexpr VQPROPERTY_FORMAT kVolumeFormat{0, 1e9, 0, 1}, kPriceFormat{0, 999999, 3, 0.001};

/// The big button names what the chosen preset does, in the colour of its side.
struct PlaceCaption {
    char side;
    std::string_view text;
    COLORREF color;
};
// The entry with side 0 must stay last, as CaptionOf falls back on the last one. A COLORREF holds
// blue, green, red from the high byte down, so 0x0000FF is red.
constexpr PlaceCaption kPlaceCaptions[] = {
    {SIDE_BUY, "批单买入", 0x0000FF}, {SIDE_SELL, "批单卖出", 0x00FF00}, {0, "批单委托", 0x00009A}};

const PlaceCaption& CaptionOf(char side)
{
    const auto found = std::ranges::find(kPlaceCaptions, side, &PlaceCaption::side);
    // Indexing the end by -1 gives the last entry, so a side without a caption of its own gets the
    // neutral one and the reference stays valid.
    return found == std::end(kPlaceCaptions) ? std::end(kPlaceCaptions)[-1] : *found;
}

std::string OrderKind(const CGroupOrder& order)
{
    if (order.chOCFlag != 0)
        return GetFuturesSideText(order.chSide, order.chOCFlag);
    return std::string(GetSideText(order.chSide));
}

std::string PriceModeName(const CGroupOrder& order)
{
    // The fixed price is named here rather than looked up in the plain table; the dialog likewise
    // appends "定价" to that table's names by hand.
    if (order.nPriceMode == kFixedPriceMode)
        return "定价";
    return std::string(GetPriceModeTextByCode(PRICE_TABLE_PLAIN, order.nPriceMode));
}

COLORREF SideColor(char side)
{
    return side == SIDE_BUY ? TradeColor::Red : side == SIDE_SELL ? TradeColor::Green : kBlack;
}

/// A column's text in one colour, of every line alike.
template <class Row>
auto Colored(COLORREF color)
{
    return [color](const Row&, ListCell& cell) { cell.textColor = color; };
}

void ShowPresetOrderSide(const CGroupOrder& row, ListCell& cell)
{
    // IsBuySide folds the further sides into two, so a row here is red or green. ShowPresetSide
    // passes the side as it is, and one that is neither plain buy nor plain sell comes out black.
    cell.textColor = SideColor(IsBuySide(row.chSide) ? SIDE_BUY : SIDE_SELL);
}

/// A price with its security's decimals; none for a price mode's order, which has no price of its own.
void ShowFixedPrice(const CGroupOrder& row, ListCell& cell)
{
    // With two decimals, 12.5 is shown as "12.50"; a price of 0 leaves the cell blank.
    cell.text = row.dOrderPrice > 0 ? Format("%0.*f", row.nDec, row.dOrderPrice) : std::string();
}

std::string PresetSideText(const PresetLine& row)
{
    return std::string(GetSideText(row.side));
}

void ShowPresetSide(const PresetLine& row, ListCell& cell)
{
    cell.textColor = SideColor(row.side);
}

std::vector<ListColumn<CGroupOrder>> OrderColumns()
{
    return {
        {"资金账户", 72, [](const CGroupOrder& row) { return row.chAccountID.view(); }},
        {"代码", 72, [](const CGroupOrder& row) { return row.chCode.view(); }},
        {"名称", 72, [](const CGroupOrder& row) { return row.chObjectName.view(); }},
        {"操作", 72, OrderKind, {}, ShowPresetOrderSide},
        {"委托数量", 72, &CGroupOrder::orderVolume},
        {"取价", 72, PriceModeName},
        {"委托价格", 64, &CGroupOrder::dOrderPrice, {.decimals = 3}, ShowFixedPrice},
        {"备注", 110, [](const CGroupOrder& row) { return row.chRemark.view(); }},
        {"可用数量", 88, &CGroupOrder::availableVolume},
        {"持仓数量", 88, &CGroupOrder::heldVolume},
        {"账户名称", 104, [](const CGroupOrder& row) { return row.szAcctName.view(); }},
        {"经纪商", 120, [](const CGroupOrder& row) { return row.brokerName.view(); }},
    };
}

std::vector<ListColumn<PresetLine>> PresetColumns()
{
    return {
        {"批单组合", 88, [](const PresetLine& row) { return row.name; }},
        {"操作", 72, PresetSideText, {}, ShowPresetSide},
        {"买入委托(万）", 88, &PresetLine::buyAmount, {.decimals = 2}, Colored<PresetLine>(TradeColor::Red)},
        {"卖出委托(万）", 88, &PresetLine::sellAmount, {.decimals = 2}, Colored<PresetLine>(TradeColor::Green)},
        {"品种数", 72, &PresetLine::securities},
    };
}

}  // namespace

CVQList_PresetOrders::CVQList_PresetOrders()
{
    SetUpList(*this, OrderColumns(), {.check = true});
}

// Replaces the rows and ticks each of them, so ticks that the user took away do not survive a
// call. The count is read first because the vector is moved into the list.
void CVQList_PresetOrders::SetOrders(std::vector<CGroupOrder> orders)
{
    const auto count = static_cast<int>(orders.size());
    SetListData(std::move(orders));
    for (int i = 0; i < count; ++i)
        SetCheck(i, true);
    Invalidate();
}

std::vector<CGroupOrder> CVQList_PresetOrders::TickedOrders() const
{
    return Rows<CGroupOrder>(GetCheckedRecords());
}

// Works by record number: the cursor gives a display line, which is mapped to its record before
// comparing. With four rows and records 1 and 3 selected, 0 and 2 are kept. Without a selection
// the cursor's row goes, and without a cursor either, all rows are kept.
std::vector<CGroupOrder> CVQList_PresetOrders::OrdersWithoutSelected() const
{
    std::vector<int> chosen = GetSelectedRecords();
    if (chosen.empty() && GetCursorLine() >= 0)
        chosen.push_back(GetDataBufferRecord(GetCursorLine()));
    std::vector<CGroupOrder> kept;
    const auto rows = Rows<CGroupOrder>();
    for (int i = 0; i < std::ssize(rows); ++i)
        if (std::ranges::find(chosen, i) == chosen.end())
            kept.push_back(rows[i]);
    return kept;
}

void CVQList_PresetOrders::SetTitle(std::string title)
{
    m_title = std::move(title);
    Invalidate();
}

// Cutting the band off the area is what leaves room for it above the rows: an area starting at 0
// starts at 24 afterwards. Without a title the area stays whole.
void CVQList_PresetOrders::LayOutBands(CDC& dc, CRect& area)
{
    if (m_title.empty())
        return;
    const CRect band{area.left, area.top, area.right, area.top + kBandHeight};
    dc.FillSolidRect(band, TradeColor::Background);
    dc.DrawText(m_title, band.Deflated(6, 0, 0, 0), DT_LEFT | DT_VCENTER | DT_SINGLELINE, TradeColor::Blue);
    area.top = band.bottom;
}

CVQList_PreInstallTask::CVQList_PreInstallTask()
{
    SetUpList(*this, PresetColumns());
}

void CVQList_PreInstallTask::SetPresets(const DeskQuotes& quotes, const std::vector<CPreInstallTask>& presets)
{
    const PresetLine* chosen = Chosen();
    // The id is copied before SetListData replaces the lines, since the pointer may lead to a line
    // that goes then.
    const std::string keep = chosen ? chosen->id : std::string();
    std::vector<PresetLine> lines;
    for (const CPreInstallTask& preset : presets)
        lines.push_back({.id = preset.id,
                         .name = preset.name,
                         .side = preset.Side(),
                         .buyAmount = preset.BuyAmount(quotes),
                         .sellAmount = preset.SellAmount(quotes),
                         .securities = preset.SecurityCount()});
    SetListData(std::move(lines));
    Choose(keep);
    Invalidate();
}

// Falls back to the first line when no line has the id, as after the chosen set was deleted. The
// found position is a record number and has to be mapped to a display line for the cursor.
void CVQList_PreInstallTask::Choose(std::string_view id)
{
    const auto lines = Rows<PresetLine>();
    const auto found = std::ranges::find(lines, id, &PresetLine::id);
    const int record = found == lines.end() ? 0 : static_cast<int>(found - lines.begin());
    if (!lines.empty())
        SetCursorLine(GetListRecord(record));
    // Told for an empty list too, so that the window can empty its order list and disable its
    // buttons.
    if (onChosen)
        onChosen();
}

void CVQList_PreInstallTask::OnChangedSelectItem(int line)
{
    CVQList_Base::OnChangedSelectItem(line);
    if (onChosen)
        onChosen();
}

void CVQList_PreInstallTask::OnLButtonDblClkOnListRecord(int line)
{
    CVQList_Base::OnLButtonDblClkOnListRecord(line);
    if (onOpen)
        onOpen();
}

// The copy menu belongs to the area of the lines; a click elsewhere is left to the base. The
// chosen entry is passed on as a command, so the copying itself is done in OnVQProcessor.
void CVQList_PreInstallTask::OnRButtonUp(UINT flags, CPoint point)
{
    if (!GetListRect().PtInRect(point)) {
        CVQList_Base::OnRButtonUp(flags, point);
        return;
    }
    CMenu menu;
    menu.Add(kCopyCommand, "复制到剪贴板").Enable(GetRecordCount() > 0);
    if (menu.Choose(ClientToScreen(point), *this) == kCopyCommand)
        OnVQProcessor(kCopyCommand, {});
}

// An empty id marks a new set, here for the caption and again in OnOK. The base is initialised
// before the members, so the id is read before the preset is moved from.
CVQDialog_PresetTask::CVQDialog_PresetTask(const DeskServices& desk, CPresetBatches& presets, CPreInstallTask preset)
    : CVQDialog(preset.id.empty() ? "新建批单组合" : "修改批单组合"), m_presets(presets), m_preset(std::move(preset)),
      m_directory(desk.accounts), m_quotes(desk.quotes)
{
    m_accounts = AccountChoices(desk.desk.All(), desk.desk.Groups());
    // This is a row of the plain table, not a mode code; AddOrders turns it into the code.
    m_mode = GetPriceModeIndex(PRICE_TABLE_PLAIN, PRICE_MODE_AUTO);
}

void CVQDialog_PresetTask::OnInitDialog(Form& form)
{
    std::vector<std::string> accounts, kinds, modes = GetPriceModeList(PRICE_TABLE_PLAIN);
    for (const AccountChoice& choice : m_accounts)
        accounts.push_back(choice.text);
    for (const PresetKind& kind : PresetKinds())
        kinds.emplace_back(kind.text);
    modes.emplace_back("定价");
    // The fixed price takes the index just past the plain modes: with 8 modes it is 8. AddOrders
    // knows it by lying outside the table, so a further entry appended here would count as a fixed
    // price as well.
    const int fixedMode = static_cast<int>(modes.size()) - 1;
    form.Row("组合名称:").Edit(&m_preset.name, 63).Focus();
    Form& entry = form.Group("加入委托");
    entry.Row("委托账户:").Combo(accounts, &m_account).Width(220);
    entry.Row("证券代码:").Edit(&m_code, 16).Width(120).Keep(m_codeBox);
    entry.Row("操作:").Combo(kinds, &m_kind).Width(120);
    entry.Row("每户数量:").Number(&m_volume, kVolumeFormat).Width(120).Keep(m_volumeBox);
    entry.Row("取价:")
        .Combo(modes, &m_mode)
        .Width(120)
        .Number(&m_price, kPriceFormat)
        .Width(100)
        .EnabledIf([this, fixedMode] { return m_mode == fixedMode; })
        .Keep(m_priceBox);
    entry.Row().Button("加入委托", [this] { AddOrdersOrSayWhy(); }).Button("删除所选", [this] { RemoveSelected(); });
    form.Row().Window(m_lines, kLinesSize);
    ShowOrders();
}

// Fills the fields that the controls are bound to, without a check; AddOrders does the checking.
// Account, kind and mode are positions in their lists, not codes.
void CVQDialog_PresetTask::SetEntry(int account, std::string code, int kind, double volume, int mode, double price)
{
    m_account = account;
    m_code = std::move(code);
    m_kind = kind;
    m_volume = volume;
    m_mode = mode;
    m_price = price;
}

// Gives back the reason for a refusal, or nothing once at least one order was added. The checks
// come before the first change, so a refusal leaves the set as it was. A group becomes one order
// for each fitting, logged-in member, and each order carries the full volume rather than a share
// of it.
std::optional<std::string> CVQDialog_PresetTask::AddOrders()
{
    const std::span<const PresetKind> kinds = PresetKinds();
    if (m_account < 0 || m_account >= std::ssize(m_accounts) || m_kind < 0 || m_kind >= std::ssize(kinds))
        return "请选择委托账户和操作";
    const auto quote = m_quotes.Quote(m_code, "");
    if (m_code.empty() || !quote)
        return "请输入正确的证券代码";
    const bool futures = IsContract(quote->type);
    // A copy, because the flag may be changed below while the table is constant.
    PresetKind kind = kinds[m_kind];
    // A futures order says what it does to the position; a plain buy or sale of a contract opens.
    if (kind.futures && !futures)
        return "股票委托只能买入或卖出";
    if (futures && !kind.futures)
        kind.flag = OFFSET_OPEN;
    // The box may be null, as when SetEntry supplied the fields without a form. Text that is no
    // number is refused here, before the bound value is used in its place.
    if (m_volumeBox && !m_volumeBox->HoldsNumber())
        return NotAQuantityText("每户数量", m_volumeBox->GetText());
    // The fraction is cut off: 100.7 becomes 100, and 0.5 becomes 0, which is refused below.
    const auto volume = static_cast<std::int64_t>(m_volume);
    // A quote without a lot size counts as lots of 1, which also keeps the remainder below from
    // dividing by zero.
    const int unit = quote->lotSize > 0 ? quote->lotSize : 1;
    if (volume <= 0)
        return "请输入每户数量";
    // With lots of 100, a plain purchase of 150 leaves 50 and is refused. A sale, or an order with
    // a flag, is not held to whole lots here.
    if (IsBuySide(kind.side) && kind.flag == 0 && volume % unit != 0)
        return Format("买入数量须为%d的整数倍", unit);
    const auto modes = GetPriceModes(PRICE_TABLE_PLAIN);
    // An index outside the table, -1 included, means the fixed price, so the table is read further
    // down with a valid index only.
    const bool fixed = m_mode < 0 || m_mode >= std::ssize(modes);
    if (fixed && m_price <= 0)
        return "请输入委托价格";

    int added = 0;
    for (CAccount* account : AccountsOf(m_accounts[m_account].account)) {
        // Futures accounts trade contracts only, the others no contracts.
        if ((account->GetAccountType() == ACCOUNT_FUTURES) != futures || account->GetLoginState() != kLoggedIn)
            continue;
        CGroupOrder order;
        order.pAccount = account;
        order.chAccountID = account->GetAccountID();
        order.chBrokerID = std::to_string(account->GetBrokerID());
        order.chCode = quote->code.view();
        order.SetMarket(quote->market.view());
        order.chObjectName = quote->name.view();
        order.nObjectType = static_cast<int>(quote->type);
        order.nDec = quote->decimals;
        order.chSide = kind.side;
        order.chOCFlag = kind.flag;
        order.orderVolume = volume;
        // Mode and price go together: an order with a quote mode carries the price 0, which its
        // list shows as blank.
        order.nPriceMode = fixed ? kFixedPriceMode : modes[m_mode].nCode;
        order.dOrderPrice = fixed ? m_price : 0;
        // Runs on the order once its account, security, side and volume are set. ShowChosen calls
        // the same function on its copies whenever a stored set is shown.
        RefreshPresetOrder(m_quotes, order, m_directory);
        m_preset.orders.push_back(std::move(order));
        ++added;
    }
    // Reached when each account was of the wrong type or not logged in; nothing was appended, so
    // the list needs no redraw.
    if (added == 0)
        return futures ? "所选账户中没有已登录的期货账户" : "所选账户中没有已登录的股票账户";
    ShowOrders();
    return std::nullopt;
}

void CVQDialog_PresetTask::AddOrdersOrSayWhy()
{
    if (const auto refused = AddOrders())
        VQMessageBox(this, *refused, "提示", MB_OK | MB_ICONINFORMATION);
}

// True as well when a child window inside the field has the focus. A field that is still null
// gives false, so OnEnter can ask about any of its boxes.
bool CVQDialog_PresetTask::HasFocus(const CWnd* field) const
{
    const CWnd* focus = CWnd::GetFocus();
    return field && focus && (focus == field || field->IsChild(focus));
}

void CVQDialog_PresetTask::OnEnter()
{
    // Orders are typed as on a ticket: Enter takes the code and moves on to the quantity, and Enter on the quantity
    // or the price adds the orders. Only elsewhere does it end the dialog.
    if (HasFocus(m_codeBox)) {
        m_volumeBox->SetFocus();
        // With the old quantity selected, the next digits typed replace it instead of being added
        // to it.
        m_volumeBox->SelectAll();
    } else if (HasFocus(m_volumeBox) || HasFocus(m_priceBox)) {
        AddOrdersOrSayWhy();
    } else {
        CVQDialog::OnEnter();
    }
}

// The selection or the cursor decides what goes, not the ticks: the dialog saves all of its
// orders, ticked or not. The list was filled from the same orders, so its remaining rows can
// replace the whole vector.
void CVQDialog_PresetTask::RemoveSelected()
{
    m_preset.orders = m_lines.OrdersWithoutSelected();
    ShowOrders();
}

void CVQDialog_PresetTask::ShowOrders()
{
    m_lines.SetOrders(m_preset.orders);
}

// The base comes first and may refuse. A set that the store refuses keeps the dialog open with its
// entries, so the user can mend them. Save hands back no id, hence a new set's id is read from the
// last stored one; the window needs it to choose the new line.
bool CVQDialog_PresetTask::OnOK()
{
    if (!CVQDialog::OnOK())
        return false;
    if (const auto refused = m_presets.Save(m_preset)) {
        VQMessageBox(this, *refused, "提示", MB_OK | MB_ICONWARNING);
        return false;
    }
    // A new preset has its id now.
    if (m_preset.id.empty() && !m_presets.Presets().empty())
        m_preset.id = m_presets.Presets().back().id;
    return true;
}

CVQWnd_PreInstallTask::CVQWnd_PreInstallTask(const DeskServices& desk, CVQList_PresetOrders& orders)
    : m_desk(desk), m_orders(orders)
{
}

void CVQWnd_PreInstallTask::CreateCtrl()
{
    // The order matters: the callbacks below and ShowChosen reach these buttons by position, 0 for
    // new, 1 for edit and 2 for delete.
    for (const auto& [text, id] : {std::pair{"+ 新建", IDC_NEW}, {"修改", IDC_EDIT}, {"删除", IDC_DELETE}})
        m_buttons.push_back(&m_group.AddButton(text, id));
    m_buttons[0]->OnChange([this] { NewPreset(); });
    m_buttons[1]->OnChange([this] { EditPreset(); });
    m_buttons[2]->OnChange([this] { DeletePreset(); });
    m_place = &m_group.AddButton(CaptionOf(0).text, IDC_PLACE)
                   .SetFont({.size = 27, .bold = 1, .face = "微软雅黑"})
                   .SetTextColor(CaptionOf(0).color)
                   .OnChange([this] { PlacePreset(); });
    m_list.Create({}, this, 1);
    m_list.Show();
    m_list.onChosen = [this] { ShowChosen(); };
    m_list.onOpen = [this] { EditPreset(); };
}

// The buttons start 2, 78 and 154 from the left edge, each 60 wide with a gap of 16. The list runs
// from 32 to 204 below the top, which keeps it clear of the order button at 208.
void CVQWnd_PreInstallTask::ResetCtrlPos(const CRect& area)
{
    int left = area.left + kButtonLeft;
    for (VQCtrlGroup_Item* button : m_buttons) {
        button->Place({left, area.top + kButtonTop, left + kButtonWidth, area.top + kButtonBottom});
        left += kButtonWidth + kButtonGap;
    }
    m_list.MoveWindow({area.left, area.top + kButtonBottom + 4, area.right, area.top + kListBottom});
    m_place->Place(kPlaceButton.Moved(area.left, area.top));
}

void CVQWnd_PreInstallTask::OnShowWindow(bool shown)
{
    CVQWnd_Base::OnShowWindow(shown);
    // The sets are read again at each showing, so changes to the store or the quotes while the
    // window was hidden come in.
    if (shown)
        Reload();
}

void CVQWnd_PreInstallTask::Reload()
{
    m_list.SetPresets(m_desk.quotes, m_desk.desk.Presets().Presets());
    ShowChosen();
}

// Brings everything that depends on the chosen line into step: the order list, its title, the
// order button's caption and colour, and which buttons can be pressed. The orders are refreshed as
// copies, so looking at a set does not change the stored one. Since SetOrders ticks all rows, a
// call also undoes the user's unticking.
void CVQWnd_PreInstallTask::ShowChosen()
{
    const PresetLine* line = m_list.Chosen();
    const CPreInstallTask* preset = line ? m_desk.desk.Presets().Find(line->id) : nullptr;
    std::vector<CGroupOrder> orders = preset ? preset->orders : std::vector<CGroupOrder>{};
    for (CGroupOrder& order : orders)
        RefreshPresetOrder(m_desk.quotes, order, m_desk.accounts);
    const auto count = static_cast<int>(orders.size());
    m_orders.SetOrders(std::move(orders));
    // The line's side is read only when the set was found, and a set is looked up only for an
    // existing line, so the line is not null there.
    m_orders.SetTitle(preset ? Format("批单组合 %s  委托笔数:%d  (勾选的委托随\"%s\"发出)", preset->name, count,
                                      CaptionOf(line->side).text)
                             : std::string("还没有批单组合：点击\"+ 新建\"，按账户和证券加入委托后保存"));
    const PlaceCaption& caption = CaptionOf(line ? line->side : 0);
    m_place->SetText(caption.text).SetTextColor(caption.color);
    m_place->Enable(preset != nullptr);
    m_buttons[1]->Enable(preset != nullptr);
    m_buttons[2]->Enable(preset != nullptr);
    Invalidate();
}

// Takes the set by value, so cancelling the dialog leaves the stored one untouched. True means
// that it was saved and is now the chosen line.
bool CVQWnd_PreInstallTask::Edit(CPreInstallTask preset)
{
    // Asked before the dialog opens, so nobody types in a set while the stores are still opening.
    if (!m_desk.desk.StoresReady()) {
        VQMessageBox(this, kStoresOpening, "提示", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    CVQDialog_PresetTask dialog(m_desk, m_desk.desk.Presets(), std::move(preset));
    if (dialog.DoModal(this) != IDOK)
        return false;
    m_list.SetPresets(m_desk.quotes, m_desk.desk.Presets().Presets());
    // SetPresets keeps the line chosen before, so the saved set has to be chosen afterwards; for a
    // new one the dialog has its id only after OnOK.
    m_list.Choose(dialog.Preset().id);
    return true;
}

void CVQWnd_PreInstallTask::NewPreset()
{
    // An empty preset has no id, which makes the dialog open as a new set.
    Edit({});
}

void CVQWnd_PreInstallTask::EditPreset()
{
    const PresetLine* line = m_list.Chosen();
    if (const CPreInstallTask* preset = line ? m_desk.desk.Presets().Find(line->id) : nullptr)
        Edit(*preset);
}

void CVQWnd_PreInstallTask::DeletePreset()
{
    const PresetLine* line = m_list.Chosen();
    if (!line)
        return;
    // Copied before the question is shown: messages are still handled while the box is open, and a
    // reload then could replace the line.
    const std::string id = line->id;
    if (VQMessageBox(this, Format("批单组合(%s)\r\n\r\n是否确认删除？", line->name), "确认删除",
                     MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (const auto refused = m_desk.desk.Presets().Remove(id))
        VQMessageBox(this, *refused, "提示", MB_OK | MB_ICONWARNING);
    // Runs after a refusal too, so the list shows what the store really holds. Once the set is
    // gone, its id is no longer found and the first line becomes the chosen one.
    Reload();
}

// Takes the ticked rows of the order list, not all the orders of the stored set. Nothing goes to
// the execute window until a batch could be built and the user has confirmed it; each earlier
// return leaves the ticks as they are.
void CVQWnd_PreInstallTask::PlacePreset()
{
    const PresetLine* line = m_list.Chosen();
    const CPreInstallTask* preset = line ? m_desk.desk.Presets().Find(line->id) : nullptr;
    if (!preset)
        return;
    const auto task =
        BuildPresetBatch(m_desk.quotes, *preset, m_orders.TickedOrders(), m_desk.desk.All(), m_desk.accounts);
    if (!task) {
        VQMessageBox(this, "没有可委托的订单：所选委托的账户未登录，或卖出、平仓没有可用数量", "批单委托",
                     MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!ConfirmBatch(this, task.get()))
        return;
    OpenExecuteTask(m_desk, task, this);
    // Refreshes the orders' figures once the batch was handed over, and ticks all rows again for
    // the next one.
    ShowChosen();
}

}  // namespace tt::trading::groupaccounts
