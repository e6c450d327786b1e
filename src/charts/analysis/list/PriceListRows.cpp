// Which securities the quote list shows, in which order and for which day.
#include "charts/analysis/api/ChartCells.h"
#include "charts/analysis/api/PriceList.h"
#include "charts/analysis/shell/ChartResource.h"
#include "formula/api/ServerAnalysis.h"
#include "frameworkapi/ui/DC.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {
namespace {

/// Cells follow every tick, but rows that changed places that often could not be read.
constexpr int kTicksPerSort = 4;

/// How a past day is read: a read anew starts from nothing and asks the server again; after its notice the list
/// that came is read and not asked for again.
enum PastDayRead : int { kReadAnew = 1, kAfterNotice = 2 };

/// Whether a notice is about a market's file of the day: one about a day shown before may come after it.
bool IsAboutDay(const quotes::AnswerNotice* answer, const VQPriceListDateTable& day)
{
    if (!answer || day.fileName.empty())
        return false;
    // The market's flag stands before the day's name.
    const std::string text = ToUpper(answer->text), name = ToUpper(day.fileName);
    return text.size() > name.size() && text.ends_with(name) &&
           std::isalpha(static_cast<unsigned char>(text[text.size() - name.size() - 1]));
}

bool IsRankedBy(const ListOrder& order, FieldSource source)
{
    return order.mode != ListOrder::ByInstrument && SourceOf(order.field) == source;
}

/// Rows without a value go last in either direction.
template <class ValueOf>
void SortRows(std::vector<sort_Table>& rows, int direction, ValueOf valueOf)
{
    for (sort_Table& row : rows) {
        const std::optional<double> value = valueOf(row.position);
        row.key = value && std::isfinite(*value) ? (direction < 0 ? *value : -*value) : HUGE_VAL;
    }
    std::ranges::stable_sort(rows, {}, &sort_Table::key);
}

/// The least live of the feed and of the markets whose rows the list shows: a server may serve some of them and not
/// the others, as a relay need not serve every market.
quotes::FeedStanding StandingOf(std::span<const sort_Table> rows)
{
    if (const quotes::FeedStanding feed = quotes::GetFeedStanding(); feed != quotes::FeedStanding::Live)
        return feed;
    std::uint32_t markets = 0;
    for (const sort_Table& row : rows)
        markets |= MarketBit(MarketOf(row.position));
    for (int market = 0; market < kMarketCount; ++market) {
        if (!(markets & MarketBit(market)))
            continue;
        if (const QuoteStanding standing = quotes::GetQuoteStanding(quotes::GetMarketFlag(market));
            standing != QuoteStanding::Live)
            return standing;
    }
    return quotes::FeedStanding::Live;
}

}  // namespace

VQPriceListDateTable& CVQWndPriceList::GetHistoryHQDateTable()
{
    // The small lists of a grid or of the super ranking show the view's day, unless their owner gave them one.
    const bool followsView =
        !m_hasOwnDay && (IsNormal() || m_mode == ListMode::MultiChart || m_mode == ListMode::MultiList);
    VQPriceListDateTable* selected = followsView ? Host().GetSelectDateTable() : nullptr;
    return selected ? *selected : m_ownDay;
}

void CVQWndPriceList::TakeUpDay()
{
    const VQPriceListDateTable& day = GetHistoryHQDateTable();
    m_info->dateTable = &day;
    const bool pastDay = day.kind != DateKind::Today && m_mode != ListMode::CombinedBoard;
    m_listColor.row = m_rowColors[pastDay];
    if (pastDay == IsPastDay())
        return;
    // Positions count in another code table now.
    m_info->listKind = pastDay ? ListKind::PastDay : ListKind::Today;
    m_rows.clear();
    m_selection.clear();
    m_calculations.ResetCalcField();
    quotes::ReleaseRequest(m_request);
    m_updateCount.reset();
    Invalidate();
}

void CVQWndPriceList::TakeUpFieldTables()
{
    if (std::exchange(m_fieldGeneration, ModuleState().fieldTableGeneration) != ModuleState().fieldTableGeneration)
        ResetFieldDef(Caption::Rewrite);
}

void CVQWndPriceList::TakeUpClass()
{
    if (std::exchange(m_shownClass, m_info->classType) != m_info->classType) {
        m_rows.clear();
        m_selection.clear();
        m_updateCount.reset();
        ForgetGrownColumns();
        if (m_expansion && !quotes::IsSameClass(m_expansion->members, m_shownClass))
            m_expansion.reset();
        SetFirstLine(0);
        SetCursorLine(0, false);
    }
    if (m_link.RefreshClassTable())
        m_updateCount.reset();
}

int CVQWndPriceList::GetPriceListTable()
{
    TakeUpDay();
    TakeUpClass();
    GetNowFieldDef();
    const bool forced = !m_updateCount;
    const std::uint32_t count = quotes::GetUpdateCount();
    if (m_updateCount != count || IsRankedBy(m_info->order(), FieldSource::Calculated)) {
        m_updateCount = count;
        m_pageChanged |= forced;
        ReadRows();
    }
    if (forced) {
        m_screen.clear();
        m_labelBar->ReloadLabelTabs();
        Invalidate();
    }
    RequestPage();
    return static_cast<int>(m_rows.size());
}

void CVQWndPriceList::ReadRows(Read read)
{
    const int cursor = GetCursorLine();
    const StockPosition followed = cursor >= 0 && cursor < std::ssize(m_rows) ? m_rows[cursor].position : kNoPosition;

    // The lists of one owner may share a description, each with its own order.
    const ListOrder shared = m_info->order();
    if (m_hostOrder)
        m_info->order() = *m_hostOrder;
    const ListOrder order = m_info->order();
    m_info->tradedOnly = m_tradedOnly;
    m_info->lockWhileSorting = m_lockWhileSorting;
    m_info->inMultiChart |= m_mode == ListMode::MultiChart;
    m_rows = read == Read::Whole ? m_link.ReadPriceTable(m_request) : m_link.TakeServerPage(m_request);
    m_info->order() = shared;

    if (IsRankedBy(order, FieldSource::Server)) {
        SortRows(m_rows, order.direction, [&](StockPosition position) {
            return formula::server::GetFieldValue(order.fieldId, order.subIndex, position);
        });
    } else if (IsRankedBy(order, FieldSource::Calculated)) {
        const auto* calculation = m_calculations.GetCalcField({.id = order.field, .source = order.fieldId});
        SortRows(m_rows, order.direction,
                 [&](StockPosition position) { return calculation->Value(position, order.subIndex); });
    }

    ForgetQuotes();
    const int firstLine = GetFirstLine();
    const bool cursorInSight = cursor >= firstLine && cursor < firstLine + GetLinesPerPage();
    SetLineCount(static_cast<int>(m_rows.size()));
    // The user's own sort is followed until the server's order for it has come, which may put the rows elsewhere.
    const bool sortChanged = std::exchange(m_sortChanged, m_sortChanged && m_link.AwaitsServerOrder());
    if ((sortChanged && m_cursorToFirst) || GetCursorLine() < 0) {
        SetCursorLine(0, false);
    } else if (IsNormal() && (sortChanged || (m_lockWhileSorting && !IsPastDay()))) {
        if (const int line = GetListLineFromStockRecord(followed); line >= 0 && line != cursor) {
            // The cursor stays in sight after the user's own sort, and while the user watches it; a re-sort does
            // not pull back a list that the user has scrolled away from it.
            SetCursorLine(line, false);
            if (!sortChanged && !cursorInSight)
                SetFirstLine(firstLine);
        }
    }
    if (IsWindowVisible())
        PublishCursor();
}

void CVQWndPriceList::RequestPage()
{
    const int lines = GetLinesPerPage();
    m_pageChanged |= std::exchange(m_info->visibleLines, lines) != lines;
    m_info->firstLine = GetFirstLine();
    if (IsPastDay() || !IsWindowVisible() || (!m_pageChanged && m_request >= 0))
        return;
    m_pageChanged = false;
    const ListOrder shared = m_info->order();
    if (m_hostOrder)
        m_info->order() = *m_hostOrder;

    // The server cannot sort by what only this program knows, so it is told the securities around the page.
    m_info->feedList.clear();
    if (m_info->order().mode != ListOrder::ByInstrument && m_info->order().field >= kFirstCalculatedField) {
        const int end = std::min(static_cast<int>(m_rows.size()), GetFirstLine() + 2 * lines);
        for (int line = std::max(0, GetFirstLine() - lines); line < end; ++line)
            m_info->feedList.push_back(m_rows[line].position);
        ++m_info->feedListVersion;
    }
    m_request = quotes::RequestPriceTable(GetSafeHwnd(), m_request, *m_info, -1);
    m_info->order() = shared;
}

void CVQWndPriceList::RunCalculations()
{
    m_calculations.CheckCalcFieldDate();
    for (const VQPRICELIST_FIELDSET& column : Header().Columns())
        m_calculations.CalcFieldData(column, m_rows, IsPastDay() ? m_info->dateTable->date : -1, GetSafeHwnd());
}

void CVQWndPriceList::Reload()
{
    m_updateCount.reset();
    m_ticks = 0;
    // A hidden list is read once it is shown, or asked for its rows: a list is often given its class, its ranking and
    // its day one after the other before it is first seen, and a whole market's table is dear to read each time. One
    // shown in a hidden page is read at once, since showing the page tells it nothing.
    if (GetStyle() & WS_VISIBLE)
        GetPriceListTable();
}

void CVQWndPriceList::Changed()
{
    Reload();
    SetDocumentModify();
}

void CVQWndPriceList::TimerReflash()
{
    // A list that is itself hidden is read and drawn as it is shown.
    if (!(GetStyle() & WS_VISIBLE))
        return;
    TakeUpFieldTables();
    TakeUpDay();
    if (const auto standing = StandingOf(m_rows); std::exchange(m_feedStanding, standing) != standing)
        InvalidateRect(m_titleRect);
    if (!m_updateCount || m_rows.empty() || m_shownClass != m_info->classType || RenewalDue())
        GetPriceListTable();
    RequestPage();
    RunCalculations();
    ForgetQuotes();
    DrawChangedItems();
    CDC dc(*this);
    DrawPriceListEx(dc);
    m_chartCells.TimerReflash();
    if (std::ranges::any_of(Header().Columns(),
                            [](const auto& column) { return SourceOf(column.id) == FieldSource::Calculated; }))
        InvalidateRect(GetHeadRect());
}

bool CVQWndPriceList::RenewalDue()
{
    // The first renewal after a read on request waits a full period and then as many ticks as the list's place.
    const int delay = m_renewalPlace % kTicksPerSort;
    return ++m_ticks > delay && (m_ticks - delay) % kTicksPerSort == 0;
}

void CVQWndPriceList::OnFeedNotice(UINT notice, const quotes::AnswerNotice* answer)
{
    if (notice == quotes::DATA_NOTIFY_RELOAD)
        m_chartCells.Reload(answer);
    if (notice == quotes::FEED_NOTICE_CLOSED) {
        m_request = quotes::kNoRequest;
        if (IsPastDay()) {
            // Each request of the list is told, the first of them while the server is still awaited.
            m_serverLost = m_serverLost || Host().AwaitsPastDay();
            TakeServerAnswer(quotes::kNoRequest, false);
        }
    } else if (notice == quotes::DATA_NOTIFY_RELOAD) {
        quotes::ReleaseRequest(m_request);
        m_calculations.ResetCalcField();
        m_selection.clear();
        Host().ForgetPastDays();
        ReadHistoryHQData();
    } else if (IsPastDay()) {
        if (answer && (notice == quotes::FEED_NOTICE_DONE || notice == quotes::FEED_NOTICE_NOT_FOUND))
            TakeServerAnswer(answer->request, notice == quotes::FEED_NOTICE_DONE);
        if (notice == quotes::FEED_NOTICE_DONE) {
            // The day's figures that come after the link dropped are its figures all the same: the title no longer
            // says that they did not come.
            if (IsAboutDay(answer, GetHistoryHQDateTable()))
                m_serverLost = false;
            ReadHistoryHQData(kAfterNotice);
            if (m_hooks.pastDayAnswered)
                m_hooks.pastDayAnswered();
        } else if (notice == quotes::FEED_NOTICE_NOT_FOUND && IsAboutDay(answer, GetHistoryHQDateTable())) {
            // A day that turned out shut is read as the day that traded before it; of any other the list shows what
            // is stored here, and says that the server has nothing more. No server has the list of a period that is
            // still running: that one is always made here.
            VQPriceListDateTable& day = GetHistoryHQDateTable();
            if (TakeUpTradedDay(Host(), day)) {
                ReadHistoryHQData(kReadAnew);
            } else if (day.endDate < quotes::GetMarketDate()) {
                m_serverLacksDay = true;
                Invalidate();
            }
        }
    } else if (m_updateCount) {
        // Not a forced rebuild: that would ask again, and be answered again. The answer brings the page and nothing
        // else: the other rows keep the order of the last whole read, which the timer renews at its own pace, as it
        // does for the cells. With several lists answered at once, a whole read each would hold up the window.
        ReadRows(Read::ServerPage);
        DrawChangedItems();
    }
}

void CVQWndPriceList::TakeUpAnsweredDay()
{
    TakeUpDay();
    Reload();
    InvalidateRect(m_titleRect);
}

void CVQWndPriceList::TakeServerAnswer(quotes::RequestId request, bool delivered)
{
    Host().OnPastDayAnswer(request, delivered);
    // The title says whether the server is still awaited.
    InvalidateRect(m_titleRect);
}

const stock_hq* CVQWndPriceList::GetStockHQData(int line)
{
    if (line < 0 || line >= std::ssize(m_rows))
        return nullptr;
    if (line == m_quoteLine)
        return &m_quote;
    const sort_Table& row = m_rows[line];
    m_quoteLine = -1;
    m_quote.investmentRow = row.member;
    const bool investment = m_info->classTable.documentKind == quotes::ClassKind::Investment;
    const StockPosition found = IsPastDay() ? quotes::FillHistoryQuote(&GetHistoryHQDateTable(), m_quote, row.position)
                                            : quotes::FillQuoteByIndex(row.position, m_info, m_quote, investment);
    if (found == kNoPosition)
        return nullptr;
    m_quote.rowNumber = line + 1;
    m_quoteLine = line;
    return &m_quote;
}

bool CVQWndPriceList::ListRowFields()
{
    // Beside its own value a cell's text and colour read these; fields beyond the quote's values are worked out from
    // the last price and the company figures.
    constexpr int kEveryCellReads[] = {Field::Last, Field::PreviousClose, Field::Volume};
    m_rowFields.assign(std::begin(kEveryCellReads), std::end(kEveryCellReads));
    for (int column = 0; const VQPRICELIST_FIELDSET* field = ResolvedColumnAt(column); ++column) {
        const int id = field->id == Field::BookSummary ? FieldView::First + field->summaryValue : field->id;
        const bool movers = id >= Field::Leader1 && id < Field::Lagger1 + std::ssize(m_rowQuote.laggers);
        if (IsViewField(field->id) || ChartCells::IsChartField(id) || movers)
            return false;
        if (id >= 0 && id < kQuoteFieldCount && std::ranges::find(m_rowFields, id) == m_rowFields.end())
            m_rowFields.push_back(id);
    }
    return true;
}

const stock_hq* CVQWndPriceList::CellQuote(int line)
{
    if (line < 0 || line >= std::ssize(m_rows))
        return nullptr;
    if (line == m_rowLine)
        return &m_rowQuote;
    // Past days and holdings are read whole.
    if (IsPastDay() || m_info->classTable.documentKind == quotes::ClassKind::Investment || !ListRowFields())
        return GetStockHQData(line);
    const auto reader = quotes::GetQuoteFieldReader();
    if (!reader)
        return GetStockHQData(line);
    m_rowLine = -1;
    m_rowAsShown.reset();
    if (reader.Row(m_rows[line].position, m_rowFields, m_rowQuote) == kNoPosition)
        return nullptr;
    m_rowQuote.rowNumber = line + 1;
    m_rowLine = line;
    return &m_rowQuote;
}

int CVQWndPriceList::GetListLineFromStockRecord(StockPosition position) const
{
    const auto row = std::ranges::find(m_rows, position, &sort_Table::position);
    return row == m_rows.end() ? -1 : static_cast<int>(row - m_rows.begin());
}

int CVQWndPriceList::SearchStock(std::string_view code, std::string_view market, bool moveCursor)
{
    const auto record = (IsPastDay() ? quotes::SearchHistoryCode : quotes::SearchCode)(code, market);
    if (!m_updateCount)
        GetPriceListTable();
    const int line = record ? GetListLineFromStockRecord(record->position) : -1;
    if (line >= 0 && moveCursor)
        SetCursorLine(line);
    return line;
}

std::optional<std::pair<int, std::string>> CVQWndPriceList::GetStockOrderInfo(std::string_view code,
                                                                              std::string_view market)
{
    const int line = SearchStock(code, market, false);
    if (line < 0)
        return std::nullopt;
    return std::pair(line, GetItemText(line, Header().lockedCount));
}

void CVQWndPriceList::PublishCursor()
{
    m_info->cursorLine = GetCursorLine();
    const stock_hq* quote = CursorQuote();
    if (!quote)
        return;
    if (m_boundQuote)
        *m_boundQuote = *quote;
    const SecurityKey before = std::exchange(m_info->cursorStock, {quote->market, quote->code});
    const bool same = before.code.view() == quote->code.view() && before.market.view() == quote->market.view();
    // The blocks view hears of the first security too, so that it is not empty when it is opened before any move.
    if (!same || !std::exchange(m_blocksToldOfCursor, true))
        quotes::ShowCodeBlocksIfVisible(quote->code, quote->market);
    if (same)
        return;
    if (m_hooks.cursorSecurityChanged)
        m_hooks.cursorSecurityChanged();
    if (IsNormal())
        Host().OnListCursorChanged(stock_hq(*quote));
}

void CVQWndPriceList::OnChangedSelectItem(int)
{
    PublishCursor();
    if (m_hooks.cursorMoved)
        m_hooks.cursorMoved();
}

void CVQWndPriceList::OnScrolled(int)
{
    const int first = GetFirstLine(), last = first + GetLinesPerPage();
    std::erase_if(m_screen, [=](const auto& row) { return row.first < first || row.first > last; });
    m_pageChanged = true;
}

void CVQWndPriceList::ShowClass(const VQTradeData_StockClassType& classType)
{
    m_info->classType = classType;
    ReadHistoryHQData();
    SetDocumentModify();
}

void CVQWndPriceList::SetStockTable(std::span<const quotes::VQLPARAM_STOCKCODE> stocks, bool inMultiChart)
{
    m_info->inMultiChart = inMultiChart;
    m_link.SetStockTable(stocks);
    Reload();
}

void CVQWndPriceList::SetRanking(const ListOrder& order)
{
    ListOrder& target = m_hostOrder ? *m_hostOrder : m_info->order();
    const std::int8_t dayPeriod = target.dayPeriod;
    target = order;
    target.dayPeriod = dayPeriod;
    if (order.mode != ListOrder::ByInstrument)
        SetHotFiled(order);
    m_sortChanged = m_lockWhileSorting || m_cursorToFirst;
    Changed();
    if (m_hooks.rankingChanged)
        m_hooks.rankingChanged();
}

void CVQWndPriceList::OnSetListHeadSort(int column)
{
    const VQPRICELIST_FIELDSET* field = ColumnAt(column);
    if (!field || !IsNormal() || IsViewField(field->id))
        return;
    ListOrder& order = m_info->order();
    const bool sorted = order.mode != ListOrder::ByInstrument;
    const bool again =
        sorted && order.field == field->id && order.fieldId == field->source && order.subIndex == field->subIndex;
    const int direction = again ? (order.direction > 0 ? -1 : 0) : sorted && order.direction < 0 ? -1 : 1;
    order = {order.dayPeriod,
             direction == 0 ? ListOrder::ByInstrument : ListOrder::ByHeader,
             static_cast<std::int8_t>(direction),
             field->id,
             field->source,
             field->subIndex};
    m_sortChanged = true;
    Changed();
}

void CVQWndPriceList::SetMultiHotType(ListOrder* order, bool tradedOnly, const VQPriceListDateTable* day)
{
    m_hostOrder = order;
    m_tradedOnly = tradedOnly;
    if (day && (day->kind != m_ownDay.kind || day->date != m_ownDay.date || day->endDate != m_ownDay.endDate))
        m_ownDay = *day;
    m_hasOwnDay = day != nullptr;
    if (order)
        SetHotFiled(*order);
    ReadHistoryHQData();
}

void CVQWndPriceList::SetAppCommand(const APPMENUCOMMAND_HQ& record)
{
    if (record.classType)
        ShowClass(*record.classType);
    if (record.sortField != 0)
        SetRanking({0, ListOrder::ByHeader, 1, record.sortField, {}, 0});
}

void CVQWndPriceList::ExpendIndexHQ()
{
    const stock_hq* quote = CursorQuote();
    if (quote && IsIndex(quote->type)) {
        const auto table = quotes::FindTypeOfIndex(std::string(quote->market.view()) + std::string(quote->code.view()),
                                                   {.id = quote->classId, .position = quote->classPosition});
        if (!table || table->members[IsPastDay()].empty())
            return;
        m_expansion = {
            {quote->market, quote->code}, table->classType, m_info->classType, GetFirstLine(), GetCursorLine()};
        ShowClass(table->classType);
    } else {
        CollapseIndex();
    }
}

void CVQWndPriceList::CollapseIndex()
{
    if (const auto from = std::exchange(m_expansion, std::nullopt)) {
        ShowClass(from->previous);
        SetFirstLine(from->firstLine);
        SetCursorLine(from->cursorLine);
    }
}

void CVQWndPriceList::ReadHistoryData(int date)
{
    m_hasOwnDay = true;
    if (date != m_ownDay.date)
        m_ownDay = {};
    m_ownDay.date = m_ownDay.endDate = date;
    m_ownDay.kind = date == quotes::GetMarketDate() ? DateKind::Today : DateKind::Day;
    if (m_ownDay.kind != DateKind::Today)
        quotes::NameHistoryPriceList(m_ownDay);
    ReadHistoryHQData();
}

bool TakeUpTradedDay(PriceListHost& host, VQPriceListDateTable& day)
{
    const int named = day.date;
    quotes::NameHistoryPriceList(day);
    if (day.date == named)
        return false;
    host.OnPastDayRenamed();
    return true;
}

void CVQWndPriceList::ReadHistoryHQData(int mode)
{
    // Any other read asks the server again.
    if (mode != kAfterNotice && std::exchange(m_serverLacksDay, false))
        Invalidate();
    TakeUpDay();
    // Of a grid's lists the first asks for the day, for all of them: the others take it from the table they share.
    if (IsPastDay() && (m_mode != ListMode::MultiChart || m_renewalPlace == 0)) {
        const auto& type = m_info->classType;
        const std::uint32_t markets = type.selectedMarkets != 0 ? type.selectedMarkets : type.markets;
        VQPriceListDateTable& day = GetHistoryHQDateTable();
        if (Host().ReadHistoryHQData(markets, day, mode, *this))
            InvalidateRect(m_titleRect);  // it may now await the server
        else
            quotes::ReadHistoryPriceList(markets, mode, day);
        m_calculations.ResetCalcField();
        // Without a link nothing is asked, and the title goes on saying why.
        if (Host().AwaitsPastDay())
            m_serverLost = false;
    }
    Reload();
}

}  // namespace tt::charts
