/*
 * Fills a two-list picker of securities and runs the dialog around it. The left list shows the
 * members of one class, which are read into memory when the class is loaded, so typed text filters
 * that copy without reading the table again. The right list takes securities that are chosen or
 * dropped there and gives them back as pairs of code and market. The dialog hands its starting
 * selection to the picker, lets the user change the class on the left, and takes the right list
 * over only on confirmation.
 */
#include "quotes/hub/classes/views/selection/SelectStocks.h"

#include "base/Format.h"
#include "base/Text.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"

#include <array>

namespace tt::quotes {
namespace {

constexpr int kFuturesMarket = 6;

SelectStockRow RowOf(const stock_hq& quote)
{
    return {quote.code.str(), quote.name.str(), quote.market.str(),
            static_cast<std::int64_t>(quote.price(Field::TotalShares)),
            static_cast<std::int64_t>(quote.price(Field::CirculatingShares))};
}

SelectStockRow RowOf(const VQSTOCKCODETABLE_SAVE& stock)
{
    // A security without a quote still gets a row, with an empty name and zero shares, so a chosen
    // one is not lost when the selection is read back.
    if (const auto quote = GetQuoteByCode(stock.code.view(), stock.market.view()))
        return RowOf(*quote);
    return {stock.code.str(), "", stock.market.str()};
}

}  // namespace

CVQWndSelectStocks::CVQWndSelectStocks() : m_source{SystemClassId(1), SystemClassPosition(1)}
{
    SetHeadDef({{ClassText("代码"), 48, &SelectStockRow::code},
                {ClassText("名称"), 66, &SelectStockRow::name, {.growsToText = true}},
                {ClassText("市场"), 28, &SelectStockRow::market},
                {ClassText("总股本"), 48, &SelectStockRow::totalShares},
                {ClassText("流通股"), 48, &SelectStockRow::floatShares}});
}

int CVQWndSelectStocks::OnCreate()
{
    const int created = CVQSelectCtrl::OnCreate();
    GetSourceList().SetListItemOrder(true, 30);
    GetDestineList().SetListItemOrder(true, 30);
    GetDestineList().EnableSort(true);
    LoadSourceStocks();
    return created;
}

void CVQWndSelectStocks::SetSourceClass(const ClassType& type)
{
    m_source = type;
    // Before the window exists only the class is stored, and OnCreate loads its members later. The
    // dialog's constructor relies on this when it presets the futures class.
    if (GetSafeHwnd())
        LoadSourceStocks();
}

void CVQWndSelectStocks::LoadSourceStocks()
{
    // A member shows the names of its code record and the company's shares, and is found by its initials: none of
    // them needs its whole quote.
    static constexpr std::array<int, 2> kShares{Field::TotalShares, Field::CirculatingShares};
    // m_initials runs parallel to m_members: both are emptied here and grow together, and a member
    // without a code record is skipped before either grows. OnChangeInput uses one index for both.
    m_members.clear();
    m_initials.clear();
    winInformation window{.classType = m_source};
    for (const sort_Table& member : GetPriceTable(window)) {
        const auto record = GetCodeRecord(MarketOf(member.position), IndexOf(member.position));
        if (!record)
            continue;
        std::array<double, kShares.size()> shares{};
        ReadQuoteFieldsByIndex(member.position, {kShares, shares});
        m_members.push_back({record->code.str(), record->name.str(), record->market.str(),
                             static_cast<std::int64_t>(shares[0]), static_cast<std::int64_t>(shares[1])});
        m_initials.push_back(ToUpper(record->initials.view()));
    }
    SetSourceData(m_members);
}

void CVQWndSelectStocks::OnChangeInput(const std::string& text)
{
    // Codes by their start, names by the initials of their characters.
    if (text.empty()) {
        SetSourceData(m_members);
        return;
    }
    // The initials are kept in capitals, so the typed text is raised to match. Only the start
    // counts: "60" finds the code 600000 but not 000060.
    const std::string wanted = ToUpper(text);
    std::vector<SelectStockRow> found;
    for (std::size_t at = 0; at < m_members.size(); ++at) {
        if (m_members[at].code.starts_with(wanted) || m_initials[at].starts_with(wanted))
            found.push_back(m_members[at]);
    }
    SetSourceData(std::move(found));
}

void CVQWndSelectStocks::OnDragSourceRecord(int record)
{
    const SelectStockRow* row = GetSourceList().GetRecordData<SelectStockRow>(record);
    if (!row)
        return;
    VQLPARAM_STOCKCODE dragged;
    dragged.market = row->market;
    dragged.code = row->code;
    dragged.name = row->name;
    DragDropEnter(kDragStock, Format("%s %s", row->code, row->name), dragged);
}

bool CVQWndSelectStocks::AcceptsDropOnChosen(const DragData& data) const
{
    return data.As<VQLPARAM_STOCKCODE>(kDragStock) != nullptr;
}

void CVQWndSelectStocks::OnDropOnChosen(const DragData& data)
{
    const VQLPARAM_STOCKCODE* dropped = data.As<VQLPARAM_STOCKCODE>(kDragStock);
    if (!dropped)
        return;
    // The dragged data carries no share counts, so the row is built from the quote, and a security
    // without a quote is not added.
    if (const auto quote = GetQuoteByCode(dropped->code.view(), dropped->market.view()))
        AddDestineData({RowOf(*quote)});
}

void CVQWndSelectStocks::SetSelectedStocks(const Stocks& stocks)
{
    std::vector<SelectStockRow> rows;
    for (const VQSTOCKCODETABLE_SAVE& stock : stocks)
        rows.push_back(RowOf(stock));
    SetDestineData(std::move(rows));
}

Stocks CVQWndSelectStocks::GetSelectedStocks()
{
    Stocks stocks;
    for (const SelectStockRow& row : GetDestineData())
        stocks.push_back({row.code, row.market});
    return stocks;
}

CDialog_SelectStocks::CDialog_SelectStocks(Stocks chosen, int options)
    : CVQDialog(ClassText("设置品种")), m_chosen(std::move(chosen))
{
    RegisterLanguageKeyID(ClassTextGroup::Words);
    if (options & kFromFutures) {
        const std::uint32_t futures = MarketBit(kFuturesMarket);
        m_picker.SetSourceClass({SystemClassId(3), SystemClassPosition(1), futures, futures});
    }
}

void CDialog_SelectStocks::OnInitDialog(Form& form)
{
    m_className = FindClassName(m_picker.SourceClass()).value_or("");
    form.Row(ClassText("分类:")).Label([this] { return m_className; }).Button(ClassText("更改"), [this] {
        ChooseClass();
    });
    form.Row().Window(m_picker, {680, 400}).Focus();
    m_picker.SetSelectedStocks(m_chosen);
}

void CDialog_SelectStocks::ChooseClass()
{
    // A copy, as SetSourceClass below overwrites the class that SourceClass() refers to.
    const ClassType current = m_picker.SourceClass();
    if (const auto chosen = SelectClassTypeDialog(&current, ClassText("选择类型"), 0)) {
        m_picker.SetSourceClass(*chosen);
        m_className = FindClassName(*chosen).value_or("");
        UpdateData();
    }
}

bool CDialog_SelectStocks::OnOK()
{
    // Until this point m_chosen holds the selection passed to the constructor, so a cancelled
    // dialog still returns that one.
    m_chosen = m_picker.GetSelectedStocks();
    return true;
}

}  // namespace tt::quotes
