/*
 * Fills the tool bar's drop-down boxes from the quote data and the class resource, and turns a
 * choice in one of them into either a new current security or a DeskSelection for the main window.
 * Free functions build the lines and categories from plain records; DeskSelectors owns the boxes
 * and the tables behind them. Box items carry a number, often an index into such a table, so a
 * table and its box have to be refilled together. Create wires the boxes up before Fill gives them
 * content, and RefillOptions later renews the option series alone. Mouse choices arrive through
 * onChange and typed ones through OnKey and Choose, and both end in OnChoice.
 */
#include "quotes/hongkong/Selectors.h"

#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/controls/ToolBar.h"
#include "quotes/hongkong/MainView.h"
#include "quotes/hongkong/lists/ClassTabs.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/HongKongTables.h"
#include "quotes/hub/api/Quotes.h"

#include <set>

namespace tt::quotes::hongkong {
namespace {

// The position in this array is the item data of the sort box, and OnChoice hands on a pointer
// into it. Rising and falling kinds share their middle number and differ in the sign: 23 with 1
// and 23 with -1. Fill preselects the first row.
constexpr SortKind kSortKinds[] = {
    {"涨幅", 23, 1}, {"跌幅", 23, -1},      {"成交量", 19, 1},      {"成交额", 22, 1},      {"振幅", 24, 1},
    {"量比", 28, 1}, {"5分钟涨幅", 204, 1}, {"5分钟跌幅", 204, -1}, {"30分钟涨幅", 208, 1}, {"30分钟跌幅", 208, -1},
};

/// The class document that holds the index classes of the Hong Kong market (blue chips, red chips, H shares).
constexpr GUID kSystemClassDocument{0x5DA1A77E, 0x7EBC, 0x4E83, {'*', 'S', 'y', 's', 't', 'e', 'm', 0xC7}};

// A row becomes a class record in BuildCategories: classValue goes into its position, and
// indexClass decides which document id goes with it.
struct BuiltInCategory {
    std::string_view name;
    std::uint32_t classValue;
    bool indexClass;  ///< a class of the system class document rather than of the security types
};
constexpr BuiltInCategory kBuiltInCategories[] = {
    {"股票", 0x2000000, false},  {"主板", 0x3000000, false},   {"创业板", 0x4000000, false},
    {"正股", 0x20000000, false}, {"认购证", 0xA000000, false}, {"认沽证", 0xB000000, false},
    {"蓝筹", 15, true},          {"红筹", 10, true},           {"H股", 11, true},
};

constexpr std::uint32_t kHongKongMask = MarketBit(Market::HK);
/// The type word's security class, and the classes that are no stocks.
constexpr std::uint32_t kClassBits = 0xF0;

bool IsFutures(const VQStockCode_Packet& code)
{
    return (code.type & kClassBits) == static_cast<std::uint32_t>(SecurityClass::Future);
}
// Class bits of zero count as an index here, so a record whose type word has none of them set
// lands in the index box and not among the stocks.
bool IsIndexOrFutures(const VQStockCode_Packet& code)
{
    const std::uint32_t securityClass = code.type & kClassBits;
    return securityClass == 0 || securityClass == static_cast<std::uint32_t>(SecurityClass::Future);
}
/// A linked warrant's underlying is marked by the top bit of the type word.
bool IsUnderlying(const VQStockCode_Packet& code)
{
    return static_cast<std::int32_t>(code.type) < 0;
}

/// The futures group of a contract: its code without the month ("HSIF01" is in "HSIF").
std::string_view FuturesGroup(std::string_view code)
{
    // A code of digits alone has no group letters to keep and is returned whole, so it forms a
    // group of its own.
    const auto end = code.find_last_not_of("0123456789");
    return end == std::string_view::npos ? code : code.substr(0, end + 1);
}

/// A name without its last `characters` characters.
std::string_view WithoutLast(std::string_view name, std::size_t characters)
{
    // Counts characters and not bytes, since a cut inside a multi-byte character would leave
    // broken text. With five characters and two to drop, the loop below adds up the byte lengths
    // of the first three. A name that is too short gives an empty view, and the caller's line then
    // shows the group with the bare word for futures.
    const auto parts = Characters(name);
    if (parts.size() <= characters)
        return {};
    std::size_t bytes = 0;
    for (std::size_t i = 0; i + characters < parts.size(); ++i)
        bytes += parts[i].size();
    return name.substr(0, bytes);
}

}  // namespace

bool IsSameClass(const VQTradeData_StockClassType& one, const VQTradeData_StockClassType& other)
{
    // The lists know the document of the index classes under the id of their tabs, the class resource under its own.
    const auto indexDocument = [](const GUID& id) { return id == kSystemClassDocument || id == kIndexClassGroup; };
    // Equal ids match directly; otherwise both have to be among the two ids of the index classes,
    // so an index class never equals a security type that happens to have the same position. The
    // market masks are not compared.
    const bool sameDocument = one.id == other.id || (indexDocument(one.id) && indexDocument(other.id));
    return sameDocument && one.position == other.position;
}

// The nine built-in rows come first, so ShowCategory finds them before a class of the documents
// with the same id and position. The limit of 64 leaves room for at most 55 named classes.
std::vector<QuickCategory> BuildCategories()
{
    std::vector<QuickCategory> categories;
    for (const BuiltInCategory& row : kBuiltInCategories) {
        VQTradeData_StockClassType type{.id = row.indexClass ? kSystemClassDocument : SystemClassId(3),
                                        .position = static_cast<std::int32_t>(row.classValue),
                                        .markets = kHongKongMask,
                                        .selectedMarkets = kHongKongMask};
        categories.push_back({std::string(row.name), type});
    }
    // Without the class resource the built-in rows still make a usable list.
    if (!Desk().classes)
        return categories;
    // Documents are numbered from zero and the first number without an answer ends the search. The
    // limit is tested in both loops: reaching it inside a document also stops the walk over the
    // documents.
    for (int document = 0; categories.size() < kMostCategories; ++document) {
        const auto info = GetClassInfo(document);
        if (!info)
            break;
        if (info->type.id != kSystemClassDocument)
            continue;
        // The first missing or unnamed class ends this document; the outer loop goes on with the
        // next one.
        for (int number = 0; categories.size() < kMostCategories; ++number) {
            const auto named = GetClassTable(document, number);
            if (!named || named->name.empty())
                break;
            categories.push_back({named->name, named->type});
        }
    }
    return categories;
}

// A record may give several lines: a futures contract goes to the indexes and may also open its
// group in the futures box. The data of a line is the record's index in `codes`, except for
// underlyings, which carry the code as a number, so the caller has to keep the same table for as
// long as the lines are shown.
SelectorLines BuildSelectorLines(std::span<const VQStockCode_Packet> codes)
{
    SelectorLines lines;
    std::string_view lastGroup;
    bool hasHfi = false;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const VQStockCode_Packet& record = codes[i];
        const auto data = static_cast<std::intptr_t>(i);
        const std::string_view code = record.code.view(), name = record.name.view();
        if (IsIndexOrFutures(record))
            lines.indexes.push_back({Format("%s %s", code, name), data});
        else
            lines.stocks.push_back({Format("%d %s", ToInt(code), name), data});
        if (IsUnderlying(record))
            lines.underlyings.push_back({Format("%d %s", ToInt(code), name), ToInt(code)});
        if (!IsFutures(record))
            continue;
        if (code.starts_with("HFI")) {
            // All codes beginning with HFI share one line, which points to the first of them. The
            // exchange sets the flag and returns its former value, so the line is added on the
            // first pass alone.
            if (!std::exchange(hasHfi, true))
                lines.futures.push_back({Format("HFI %s", DeskText("期货")), data});
            continue;
        }
        // One line per group, named for its underlying when the table knows it.
        const std::string_view group = FuturesGroup(code);
        // The group is compared with the previous one only, which relies on the contracts of a
        // group standing together in the table. The line then refers to the first contract of the
        // run.
        if (group == lastGroup)
            continue;
        lastGroup = group;
        lines.futures.push_back({Format("%s %s%s", group, WithoutLast(name, 2), DeskText("期货")), data});
    }
    return lines;
}

std::vector<OptionSeries> SeriesOfOptions(std::span<const VQHQHKOptions_Packet> options)
{
    std::vector<OptionSeries> series;
    for (const VQHQHKOptions_Packet& option : options) {
        // The first three bytes hold the class code and the next two are numbers. The casts keep a
        // byte above 127 from turning negative.
        OptionSeries one{std::string(BoundedText(option.series.data(), 3)),
                         static_cast<unsigned char>(option.series[3]), static_cast<unsigned char>(option.series[4])};
        // The search through the result drops repeats while keeping the order of first appearance.
        if (std::ranges::find(series, one) == series.end())
            series.push_back(std::move(one));
    }
    return series;
}

std::string SeriesText(const OptionSeries& series, std::string_view futuresName)
{
    // Year 26 and month 3 give "(26年03月)". It is added after either form of the line, so a series
    // without a futures name is still told apart by its expiry.
    const std::string expiry = Format("(%02d年%02d月)", series.year, series.month);
    if (futuresName.empty())
        return Format("%s %s", series.classCode, DeskText("期权")) + expiry;
    return Format("%s %s%s", series.classCode, WithoutLast(futuresName, 2), DeskText("期权")) + expiry;
}

// The order matters: the box at index i of m_boxes belongs to row i. Box goes from the id to the
// index and OnKey goes from the index back to the id.
const std::array<DeskSelectors::Row, 7> DeskSelectors::kRows{{
    {Selector::Stock, "股票", 230, true},
    {Selector::Futures, "期货", 230, true},
    {Selector::Option, "期权", 230, true},
    {Selector::Index, "", 230, true},
    {Selector::SortKind, "类型", 200, true},
    {Selector::Underlying, "正股", 200, true},
    {Selector::Category, "分类", 200, false},
}};

CComboBox& DeskSelectors::Box(UINT selector)
{
    // An id without a row yields index 7, which at() answers with an exception rather than a stray
    // reference.
    const auto row = std::ranges::find(kRows, selector, &Row::id);
    return m_boxes.at(static_cast<std::size_t>(row - kRows.begin()));
}

void DeskSelectors::Create(CVQToolBar& bar)
{
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const Row& row = kRows[i];
        CComboBox& box = m_boxes[i];
        bar.InsertControl(row.id, box, DeskText(row.caption), row.width);
        box.SetEditable(row.editable);
        // The handlers capture `this`, so the object has to stay where it is once Create has run.
        // The id is captured by value because one handler body serves all the boxes.
        box.onChange = [this, id = row.id] { OnChoice(id); };
        // Only these two boxes mirror the current security, so only they return to it when the
        // focus leaves them with nothing chosen.
        if (row.id == Selector::Stock || row.id == Selector::Index) {
            box.onFocus = [this, id = row.id](bool focused) {
                if (!focused)
                    id == Selector::Stock ? RestoreStock() : RestoreIndex();
            };
        }
        bar.ShowButton(row.id, false);
    }
}

void DeskSelectors::Fill()
{
    // The stored indexes in the boxes refer to this table, so the code boxes are refilled further
    // down in the same call.
    m_codes.clear();
    if (Desk().quoteData) {
        // The futures exchange's products follow the stock market's codes.
        for (const int market : {Market::HK, Market::HKF}) {
            const auto codes = GetDynCodes(market);
            m_codes.insert(m_codes.end(), codes.begin(), codes.end());
        }
    }
    const SelectorLines lines = BuildSelectorLines(m_codes);
    const auto refill = [&](UINT selector, const std::vector<SelectorLines::Line>& rows) {
        CComboBox& box = Box(selector);
        // The text is saved and put back around the refill, so that a half-typed code survives it.
        const std::string kept = box.GetWindowText();
        box.SetItems({});
        for (const auto& line : rows)
            box.AddString(line.text, line.data);
        if (!kept.empty())
            box.SetWindowText(kept);
    };
    refill(Selector::Stock, lines.stocks);
    refill(Selector::Index, lines.indexes);
    // The table may have come after the view: what the user is not typing into shows the current security.
    for (const UINT selector : {Selector::Stock, Selector::Index}) {
        CComboBox& box = Box(selector);
        CWnd* focus = CWnd::GetFocus();
        // The focus may be on the box or on a window inside it, and both count as typing. Restore
        // is forced here because the items are new: the remembered security may be unchanged while
        // the box no longer has a line selected.
        if (!focus || (focus != &box && !box.IsChild(focus)))
            Restore(selector, selector == Selector::Stock ? "股票" : "指数/期货", true);
    }
    refill(Selector::Futures, lines.futures);
    refill(Selector::Underlying, lines.underlyings);

    CComboBox& sortKinds = Box(Selector::SortKind);
    sortKinds.SetItems({});
    for (std::size_t i = 0; i < std::size(kSortKinds); ++i)
        sortKinds.AddString(DeskText(kSortKinds[i].name), static_cast<LPARAM>(i));
    sortKinds.SetCurSel(0);

    m_categories = BuildCategories();
    CComboBox& categories = Box(Selector::Category);
    categories.SetItems({});
    for (std::size_t i = 0; i < m_categories.size(); ++i)
        categories.AddString(DeskText(m_categories[i].name), static_cast<LPARAM>(i));

    FillOptions(true);
}

void DeskSelectors::RefillOptions()
{
    FillOptions(false);
}

// `first` is set on a full Fill and lets the series be derived from the options again even when
// some are already shown. RefillOptions passes false and so does that work only while the box has
// no series.
void DeskSelectors::FillOptions(bool first)
{
    if (!Desk().quoteData)
        return;
    std::vector<OptionSeries> series;
    for (const auto& pair : GetHKMarketTable()) {
        // Reads the same five-byte layout as SeriesOfOptions, so an entry has to hold at least
        // five bytes.
        const auto* bytes = reinterpret_cast<const unsigned char*>(pair.data());
        series.push_back({std::string(BoundedText(reinterpret_cast<const char*>(bytes), 3)), bytes[3], bytes[4]});
    }
    if (series.empty()) {
        // Without the feed's table the series come from the options themselves, once.
        if (!first && m_seriesShown > 0)
            return;
        series = SeriesOfOptions(GetHKOptions());
    }
    // An empty result keeps the lines that are there, and an unchanged count skips the rebuild
    // along with a quote lookup per series.
    if (series.empty() || series.size() == m_seriesShown)
        return;
    m_series = std::move(series);
    m_seriesShown = m_series.size();
    CComboBox& box = Box(Selector::Option);
    box.SetItems({});
    for (const OptionSeries& one : m_series) {
        // The class code plus "F01" names the futures contract whose name labels the line: "HSI"
        // looks up "HSIF01". Without a quote the empty name selects the short form of the line.
        const auto futures = GetQuoteByCode(one.classCode + "F01", "HKF");
        box.AddString(SeriesText(one, futures ? futures->name.view() : std::string_view{}), one.Key());
    }
}

bool SelectorLineMatches(std::string_view line, std::string_view typed)
{
    if (typed.empty())
        return false;
    // A typed first word has to end at a space in the line, so "70" does not pick "700 腾讯控股".
    if (line == typed || (line.starts_with(typed) && line.size() > typed.size() && line[typed.size()] == ' '))
        return true;
    // The stock lines show the code as a number, "700 腾讯控股", while users type it as the exchange writes it.
    const std::string_view number = line.substr(0, line.find(' '));
    const auto digits = [](std::string_view text) {
        return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
    };
    // "00700" and "700" both read as 700 and match. Both sides have to be pure digits before they
    // are converted, so codes with letters can match only by their text, with upper and lower case
    // kept apart.
    return digits(typed) && digits(number) && ToInt(typed) == ToInt(number);
}

// The first matching line wins. It is selected before OnChoice runs because OnChoice reads the
// choice back from the box. When nothing matches, the box is left as it was.
bool DeskSelectors::Choose(UINT selector, std::string_view text)
{
    CComboBox& box = Box(selector);
    for (int i = 0; i < box.GetCount(); ++i) {
        if (SelectorLineMatches(box.GetLBText(i), text)) {
            box.SetCurSel(i);
            OnChoice(selector);
            return true;
        }
    }
    return false;
}

// Stock and index choices change the view's current security; the others go to the main window as
// a DeskSelection. Its code and category pointers refer to m_codes and m_categories, which Fill
// replaces, so a receiver must not hold them beyond the next Fill.
void DeskSelectors::OnChoice(UINT selector)
{
    CComboBox& box = Box(selector);
    const int chosen = box.GetCurSel();
    if (chosen < 0)
        return;
    const auto data = static_cast<std::intptr_t>(box.GetItemData(chosen));
    DeskSelection selection{.selector = selector, .text = box.GetLBText(chosen)};
    switch (selector) {
    case Selector::Stock:
    case Selector::Index: OnStockChoice(selector); return;
    case Selector::Futures:
        if (data < 0 || data >= std::ssize(m_codes))
            return;
        selection.code = &m_codes[static_cast<std::size_t>(data)];
        break;
    case Selector::SortKind:
        if (data < 0 || data >= std::ssize(kSortKinds))
            return;
        selection.sortKind = &kSortKinds[data];
        break;
    case Selector::Underlying: selection.underlying = static_cast<int>(data); break;
    case Selector::Category:
        if (data < 0 || data >= std::ssize(m_categories))
            return;
        selection.category = &m_categories[static_cast<std::size_t>(data)];
        break;
    case Selector::Option: selection.series = FindSeries(selection.text, static_cast<int>(data)); break;
    default: return;
    }
    // The choice is dropped when the main window is not a DeskWindow.
    if (auto* window = dynamic_cast<DeskWindow*>(m_view.GetMainVQWnd()))
        window->TakeSelection(selection);
}

void DeskSelectors::OnStockChoice(UINT selector)
{
    CComboBox& box = Box(selector);
    // OnChoice has already made sure that a line is selected before it calls this.
    const auto data = static_cast<std::intptr_t>(box.GetItemData(box.GetCurSel()));
    if (data < 0 || data >= std::ssize(m_codes))
        return;
    const VQStockCode_Packet& code = m_codes[static_cast<std::size_t>(data)];
    auto& last = m_lastShown[selector == Selector::Stock ? 0 : 1];
    // Recorded before the view changes its security, so that the box losing the focus afterwards
    // finds the same pair in Restore and leaves the chosen line alone.
    last = {std::string(code.code.view()), std::string(code.market.view())};
    m_typed = false;
    m_view.SetCurrentSecurity(code.code.view(), code.market.view());
}

bool DeskSelectors::ShowCategory(const VQTradeData_StockClassType& classType)
{
    const auto found = std::ranges::find_if(
        m_categories, [&](const QuickCategory& category) { return IsSameClass(category.classType, classType); });
    if (found == m_categories.end())
        return false;
    CComboBox& box = Box(Selector::Category);
    const auto index = static_cast<LPARAM>(found - m_categories.begin());
    for (int i = 0; i < box.GetCount(); ++i) {
        // Looks the item up by its data, the index into m_categories, and not by its place in the
        // box.
        if (box.GetItemData(i) == index) {
            box.SetCurSel(i);
            return true;
        }
    }
    return false;
}

std::optional<OptionSeries> DeskSelectors::FindSeries(std::string_view text, int key) const
{
    // The class code is taken from the start of the line and has to agree together with the key;
    // the key alone does not decide.
    const std::string classCode = ToUpper(text.substr(0, 3));
    const auto found = std::ranges::find_if(
        m_series, [&](const OptionSeries& one) { return one.classCode == classCode && one.Key() == key; });
    if (found == m_series.end())
        return std::nullopt;
    return *found;
}

void DeskSelectors::RestoreStock()
{
    Restore(Selector::Stock, "股票");
}

void DeskSelectors::RestoreIndex()
{
    Restore(Selector::Index, "指数/期货");
}

void DeskSelectors::Restore(UINT selector, std::string_view fallback, bool always)
{
    const stock_hq& quote = m_view.CurrentQuote();
    auto& last = m_lastShown[selector == Selector::Stock ? 0 : 1];
    const std::pair<std::string, std::string> current{std::string(quote.code.view()), std::string(quote.market.view())};
    // Code and market are compared as a pair. If the box showed this security last, its content
    // stays, unless the caller forces the search because the items or the typed text have changed.
    if (last == current && !always)
        return;
    last = current;
    CComboBox& box = Box(selector);
    for (int i = 0; i < box.GetCount(); ++i) {
        const auto data = static_cast<std::size_t>(box.GetItemData(i));
        // A negative item value becomes a huge unsigned number and fails this bound, so one test
        // covers both ends of the table.
        if (data < m_codes.size() && m_codes[data].code.view() == current.first &&
            m_codes[data].market.view() == current.second) {
            box.SetCurSel(i);
            return;
        }
    }
    // The current security has no line here, as when the index box is restored while a stock is
    // current. The selection is cleared and the caption takes its place.
    box.SetCurSel(-1);
    box.SetWindowText(DeskText(fallback));
}

bool DeskSelectors::OnKey(const MSG& message)
{
    if (message.message != WM_KEYDOWN || (message.wParam != VK_RETURN && message.wParam != VK_ESCAPE))
        return false;
    CWnd* focus = CWnd::GetFocus();
    // An editable box may pass the focus to a child window, so children count as the box. With no
    // focus at all nothing is found, and the key goes on to others.
    const auto box = std::ranges::find_if(
        m_boxes, [&](const CComboBox& one) { return focus && (focus == &one || one.IsChild(focus)); });
    if (box == m_boxes.end())
        return false;
    const UINT selector = kRows[static_cast<std::size_t>(box - m_boxes.begin())].id;
    if (message.wParam == VK_ESCAPE) {
        ActiveVQView(m_view);
        m_view.SetFocus();
        return true;
    }
    // Enter takes the typed text: the line that starts with it becomes the choice.
    // The box may still hold the line chosen before the user typed over it.
    const std::string typed(Trim(box->GetWindowText()));
    const int current = box->GetCurSel();
    // Text that differs from the selected line was typed. With "700 腾讯控股" selected and "5" typed
    // over it, Choose looks for 5; calling OnChoice directly would repeat 700.
    if (!typed.empty() && (current < 0 || box->GetLBText(current) != typed)) {
        // An unknown code puts the stock and index boxes back on the current security; the other
        // boxes keep the typed text. The key counts as handled in both cases.
        if (!Choose(selector, typed) && (selector == Selector::Stock || selector == Selector::Index))
            Restore(selector, selector == Selector::Stock ? "股票" : "指数/期货", true);
    } else {
        // An empty or unchanged text repeats the selected line, and OnChoice does nothing when
        // none is selected.
        OnChoice(selector);
    }
    return true;
}

}  // namespace tt::quotes::hongkong
