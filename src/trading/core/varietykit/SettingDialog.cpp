/*
 * Lets the user pick securities from an offered list into a chosen one, and wraps that selector in
 * a dialog. The class tree decides which positions are offered; they are kept in `m_sourceSet`,
 * and a search filters the visible rows from that set without changing it. The chosen list starts
 * from the dialog's initial varieties and grows by paste and drop as well. Only OK copies it out,
 * as records of code and market.
 */
#include "trading/core/varietykit/SettingDialog.h"

#include "base/Format.h"
#include "base/Text.h"
#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/framework/Resource.h"
#include "frameworkapi/ui/Desktop.h"
#include "info/infocenter/api/InfoCommands.h"
#include "info/landingpage/api/StartPage.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/ClassServices.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"

#include <algorithm>
#include <cctype>

namespace tt::varietykit {
namespace {

constexpr int kClassTreeId = 102, kPasteId = 105;
constexpr int kStripHeight = 28;
constexpr std::size_t kLongestTyped = 63;
/// The information module, whose dialog recognises securities in pasted text.

/// A digit, a letter or Backspace, pressed alone.
bool IsTypeAheadKey(const MSG& message)
{
    // Virtual key codes of digits and letters equal their upper-case ASCII characters, so the
    // comparison works without translating the message. The bound on `wParam` is needed because
    // the cast drops higher bits: 0x141 would otherwise pass as 'A'.
    const auto key = static_cast<char>(message.wParam);
    const bool typed = (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || key == VK_BACK;
    return message.message == WM_KEYDOWN && message.wParam <= 0xFF && typed && GetModifiers() == Modifier::None;
}

// `SearchStocks` finds duplicates by comparing whole rows, so one quote must give the same row
// each time.
SelectorRow FormatRow(const stock_hq& quote)
{
    return {.code = CutText(quote.code.view(), 16),
            .name = CutText(quote.name.view(), 24),
            .market = CutText(quote.market.view(), 5)};
}

/// The class that the tree starts from: the A-share markets where they are served, else Hong Kong.
VQTradeData_StockClassType StartClass()
{
    constexpr std::uint32_t kShares = MarketBit(Market::SZ) | MarketBit(Market::SH);
    // Hong Kong is chosen only if Shenzhen has status 0 and Hong Kong has not. Where neither is
    // served, the start stays with the A-share markets.
    const std::uint32_t markets = quotes::GetMarketStatus(Market::SZ) == 0 && quotes::GetMarketStatus(Market::HK) != 0
                                      ? MarketBit(Market::HK)
                                      : kShares;
    return {SystemClassId(1), SystemClassPosition(1), markets, markets, 0};
}

/// The class tree is for the home page's edition 0 only; what the other editions are is the home page's affair.
bool HomePageHidesClasses()
{
    int edition = 0;
    startpage::GetMode(&edition, nullptr, nullptr);
    return edition != 0;
}

/// The typed text as codes and initials are searched: lower case, with 'n' read as 'l'.
std::string Folded(std::string_view typed)
{
    // Typed text and initials both pass through here, so "zn" and "zl" each become "zl" and find
    // the same initials.
    std::string folded = ToLower(CutText(typed, kLongestTyped));
    std::ranges::replace(folded, 'n', 'l');
    return folded;
}

/// Whether a security matches the typed text by its code, its Hong Kong number or its initials.
bool Matches(const stock_hq& quote, std::string_view text, std::string_view fiveDigits)
{
    // The tests run from the code to the initials, and the first hit decides. `text` must not be
    // empty, since every code starts with an empty text; `SearchStocks` handles that case before
    // it comes here.
    const std::string code = ToLower(quote.code.view());
    if (code.starts_with(text))
        return true;
    // The padded number must equal the whole code: "700" becomes "00700" and matches it, while
    // "70" becomes "00070" and does not.
    if (MarketOf(quote.position) == Market::HK && !fiveDigits.empty() && code == fiveDigits)
        return true;
    // A code with a market prefix ("sh600000") is also found by its digits.
    const auto kind = ClassOf(quote.type);
    const std::size_t skip = MarketOf(quote.position) == Market::SZ   ? 2
                             : MarketOf(quote.position) == Market::SH ? 3
                                                                      : 0;
    if ((kind == SecurityClass::Stock || kind == SecurityClass::Fund) && text.size() >= 2 && skip &&
        code.size() > skip && code.substr(skip).starts_with(text))
        return true;
    // Initials match anywhere, not only at their start, so the later letters of a name are enough.
    return Folded(quote.initials.view()).find(text) != std::string::npos;
}

}  // namespace

int CVQWndSelectStocks::OnCreate()
{
    if (SelectCtrlBase::OnCreate() < 0)
        return -1;
    SetHeadDef({
        {"代码", 60, [](const SelectorRow& row) { return row.code.view(); }},
        {"名称", 66, [](const SelectorRow& row) { return row.name.view(); }},
        {"市场", 28, [](const SelectorRow& row) { return row.market.view(); }},
        {"总股本", 48, &SelectorRow::totalShares},
        {"流通股", 48, &SelectorRow::floatShares},
    });
    GetSourceList().EnableCheck(true);
    GetSourceList().EnableSort(true);
    GetDestineList().EnableSort(true);

    m_classes.Create(this, "所有品种", kClassTreeId);
    // The class is set before the tree is filled, because the filling, the selection and the first
    // load all work from it.
    m_info.classType = StartClass();
    quotes::FillClassTree(&m_info.classType, m_classes.GetTreeCtrl(), 0);
    quotes::SelectClassItem(m_info.classType, &m_classes.GetTreeCtrl());
    // Attached only after the start class is selected, so that the selection does not run the
    // handler during creation; the one load at the end fills the list.
    m_classes.onChange = [this] { OnClassChanged(); };
    if (HomePageHidesClasses())
        m_classes.ShowWindow(false);
    m_paste.Create(this, "粘贴(P)", kPasteId);
    m_paste.onChange = [this] { PasteStocks(); };
    LoadSourceStocks();
    return 0;
}

void CVQWndSelectStocks::OnDestroy()
{
    // The class tree is released first, while its control still exists.
    quotes::RemoveClassTree(m_classes.GetTreeCtrl());
    SelectCtrlBase::OnDestroy();
}

// The strip is taken off the top of the area left for the lists. Its 28 are a margin of 3, the
// controls' 22 and another 3.
void CVQWndSelectStocks::OnSetSelectCtrlRect(CRect& rect)
{
    m_classes.MoveWindow({rect.left + 1, rect.top + 3, rect.left + 189, rect.top + 3 + 22});
    m_paste.MoveWindow({rect.left + 195, rect.top + 3, rect.left + 265, rect.top + 3 + 22});
    rect.top += kStripHeight;
}

void CVQWndSelectStocks::OnClassChanged()
{
    const auto* chosen = m_classes.GetCursorData<VQTradeData_StockClassType>();
    // Choosing the current class again does nothing, so a search result on show is not replaced by
    // the full list.
    if (!chosen || *chosen == m_info.classType)
        return;
    m_info.classType = *chosen;
    LoadSourceStocks();
}

// Positions without a quote go into neither the set nor the rows, so a search covers just what was
// offered. Loading also ends any search, as all rows are shown again.
void CVQWndSelectStocks::LoadSourceStocks()
{
    m_sourceSet.clear();
    std::vector<SelectorRow> rows;
    for (const sort_Table& entry : quotes::GetPriceTable(m_info)) {
        if (const auto quote = quotes::GetQuoteByIndex(entry.position)) {
            m_sourceSet.push_back(entry.position);
            rows.push_back(FormatRow(*quote));
        }
    }
    SetSourceData(std::move(rows));
}

// Each search starts from all of `m_sourceSet`, not from the previous result, so deleting a
// character widens the list again. The result is the number of securities offered before the call,
// not the number of matches. Enter leaves the rows as they are, and empty text brings back the
// whole class.
int CVQWndSelectStocks::SearchStocks(std::string_view typed, UINT key)
{
    const int count = static_cast<int>(m_sourceSet.size());
    if (key == VK_RETURN)
        return count;
    const std::string text = Folded(typed);
    std::vector<SelectorRow> rows;
    auto add = [&rows](SelectorRow row) {
        // An index found by its short code may match again by its own code or initials in the
        // second loop; it then keeps its first place and is not listed twice.
        if (std::ranges::find(rows, row) == rows.end())
            rows.push_back(std::move(row));
    };
    if (text.empty()) {
        LoadSourceStocks();
        return count;
    }
    // An index's short code ("1a0001") finds the index first.
    for (const charts::IndexShortCode& entry : charts::GetIndexCodeMap()) {
        if (!entry.shortCode.starts_with(text))
            continue;
        const auto quote = quotes::GetQuoteByCode(entry.code, entry.market);
        // The short-code table is not tied to the chosen class, so an index outside the offered
        // set is passed over.
        if (quote && std::ranges::find(m_sourceSet, quote->position) != m_sourceSet.end())
            add(FormatRow(*quote));
    }
    const std::string fiveDigits = IsDigits(text) ? Format("%05d", ToInt(text)) : std::string();
    for (const StockPosition position : m_sourceSet)
        if (const auto quote = quotes::GetQuoteByIndex(position); quote && Matches(*quote, text, fiveDigits))
            add(FormatRow(*quote));
    SetSourceData(std::move(rows));
    return count;
}

void CVQWndSelectStocks::OnChangeInput(const std::string& text)
{
    SearchStocks(text);
}

// Looks for a current quote first and then in the history table; the result is empty when neither
// knows the security, and the callers differ in what they do then.
std::optional<SelectorRow> CVQWndSelectStocks::RowOfCode(std::string_view code, std::string_view market) const
{
    if (const auto quote = quotes::GetQuoteByCode(code, market))
        return FormatRow(*quote);
    // A security that is no longer listed keeps the name of the history table.
    if (const auto record = quotes::SearchHistoryCode(code, market))
        return SelectorRow{.code = CutText(code, 39), .name = record->name.view(), .market = record->market.view()};
    return std::nullopt;
}

void CVQWndSelectStocks::SetTargetFromItems(std::span<const SVarietyKit> records)
{
    std::vector<SelectorRow> rows;
    for (const SVarietyKit& record : records) {
        if (record.code.empty())
            continue;
        // A security that no table knows keeps a row with code and market but no name. Skipping it
        // would delete it from the user's list as soon as the dialog is confirmed.
        rows.push_back(RowOfCode(record.code.view(), record.market.view())
                           .value_or(SelectorRow{.code = record.code.view(), .market = record.market.view()}));
    }
    SetDestineData(std::move(rows));
}

// Only code and market are carried over. Names and prices are not needed, as a classifier fills
// them from quotes in its shown copies.
std::vector<SVarietyKit> CVQWndSelectStocks::GetTargetItems()
{
    std::vector<SVarietyKit> records;
    for (const SelectorRow& row : GetDestineData())
        records.push_back({.code = row.code.view(), .market = row.market.view()});
    return records;
}

void CVQWndSelectStocks::PasteStocks()
{
    // The information module recognises the securities that the pasted text names, and the user ticks them; without
    // that module there is nothing to paste from.
    if (!GetResourceClass(info::kResourceName))
        return;
    const auto recognised = info::ClipDialog(cliprecords::ClipRequest{.mode = cliprecords::ClipMode::Securities});
    if (!recognised)
        return;
    // Starts from the present choice because `SetTargetFromItems` replaces the whole list.
    std::vector<SVarietyKit> items = GetTargetItems();
    for (const VQStockCode_Packet& security : recognised->RowsAs<VQStockCode_Packet>()) {
        // Checked against the growing list, so a security that was recognised twice is added once.
        // Code and market must both agree.
        const bool chosen = std::ranges::any_of(items, [&](const SVarietyKit& item) {
            return item.code.view() == security.code.view() && item.market.view() == security.market.view();
        });
        if (!chosen)
            items.push_back({.code = security.code.view(), .market = security.market.view()});
    }
    SetTargetFromItems(items);
}

void CVQWndSelectStocks::OnDragSourceRecord(int record)
{
    const auto* row = GetSourceList().GetRecordData<SelectorRow>(record);
    if (!row)
        return;
    quotes::VQLPARAM_STOCKCODE dragged;
    dragged.market = CutText(row->market.view(), 3);
    // Stays -1 when no market's flag equals the row's market text.
    dragged.marketNumber = -1;
    for (int market = 0; market < kMarketCount; ++market)
        if (quotes::GetMarketFlag(market) == row->market.view())
            dragged.marketNumber = market;
    dragged.code = row->code.view();
    dragged.name = row->name.view();
    // Sent under the same kind that `AcceptsDropOnChosen` asks for, so a row can be dragged
    // straight to the chosen list.
    DragDropEnter(quotes::kDragStock, Format("%s %s", row->code, row->name), dragged);
}

bool CVQWndSelectStocks::AcceptsDropOnChosen(const DragData& data) const
{
    return data.As<quotes::VQLPARAM_STOCKCODE>(quotes::kDragStock) != nullptr;
}

void CVQWndSelectStocks::OnDropOnChosen(const DragData& data)
{
    const auto* dropped = data.As<quotes::VQLPARAM_STOCKCODE>(quotes::kDragStock);
    if (!dropped)
        return;
    // A drop may come from any window: its texts are cut to what the rows hold before they are looked up.
    const std::string_view code = CutText(dropped->code.view(), SelectorRow{}.code.capacity() - 1);
    const std::string_view market = CutText(dropped->market.view(), 3);
    // Unlike a stored variety, a dropped security that neither the quotes nor the history know is
    // ignored.
    if (const auto row = RowOfCode(code, market))
        AddDestineData({*row});
}

bool CVQWndSelectStocks::PreTranslateMessage(MSG& message)
{
    if (message.message == WM_SYSKEYDOWN && (message.wParam == 'P' || message.wParam == 'p')) {
        // The shortcut takes the button's command id and arrives in `OnCommand`, so the paste
        // dialog is not opened from inside the message filter.
        PostCommand(kPasteId);
        return true;
    }
    // With the focus already in the source list, the key takes the normal way through the base
    // class and is not entered twice.
    if (IsTypeAheadKey(message) && !GetSourceList().HasFocus()) {
        // Typing searches the offered securities wherever the focus is in the selector.
        GetSourceList().SetFocus();
        // The key that moved the focus is handed on as well, or the first character typed would be
        // lost. Backspace is unchanged by the lower-casing.
        GetSourceList().KeyInputProc(static_cast<UINT>(std::tolower(static_cast<int>(message.wParam))));
        return true;
    }
    return SelectCtrlBase::PreTranslateMessage(message);
}

bool CVQWndSelectStocks::OnCommand(UINT id, LPARAM argument)
{
    if (id != kPasteId)
        return SelectCtrlBase::OnCommand(id, argument);
    PasteStocks();
    return true;
}

CVQDlg_SettingClass::CVQDlg_SettingClass(std::vector<SVarietyKit> initial)
    : CVQDialog("设置品种"), m_initial(std::move(initial))
{
}

void CVQDlg_SettingClass::OnInitDialog(Form& form)
{
    form.Row().Window(m_selector, {560, 300});
    // Filled after the selector is placed in the form, since the rows go into its chosen list.
    m_selector.SetTargetFromItems(m_initial);
}

bool CVQDlg_SettingClass::OnOK()
{
    // Read while the selector still holds its rows. `m_chosen` is not written in `OnInitDialog`,
    // so a dialog that is cancelled leaves it untouched.
    m_chosen = m_selector.GetTargetItems();
    return true;
}

}  // namespace tt::varietykit
