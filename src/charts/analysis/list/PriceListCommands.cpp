// What the quote list does for keys, menu items and other windows.
#include "base/Calendar.h"
#include "chartkernel/api/KeyTip.h"
#include "charts/analysis/api/PriceList.h"
#include "charts/analysis/list/Rankings.h"
#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/shell/menus/FieldMenus.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "formula/api/FormulaStore.h"
#include "info/infocenter/api/InfoCommands.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Markets.h"

namespace tt::charts {

// Takes a command number and its argument and turns them into changes of the list's class,
// ranking, columns, date, marks or cursor. Exact numbers are matched first, then blocks of
// consecutive numbers that are decoded by subtracting their base, and what is left goes to the
// label bar and lastly to cursor movement. Each helper answers true once it has claimed a command,
// even if nothing changed, and that ends the search. The helpers share the row selection, the
// column that the header menu was opened on, and the module-wide list of stocks to operate on.
bool CVQWndPriceList::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case quotes::FEED_NOTICE_PARTIAL:
    case quotes::FEED_NOTICE_DONE:
    case quotes::FEED_NOTICE_NOT_FOUND:
    case quotes::FEED_NOTICE_CLOSED:
    case quotes::DATA_NOTIFY_RELOAD: OnFeedNotice(command, quotes::AnswerNotice::From(argument)); return true;
    case ViewCmd::ShowClass:
    case PriceListCmd::ClassChosen:
        if (!IsNormal() || !argument)
            return false;
        ShowClass(*argument.As<const VQTradeData_StockClassType*>());
        return true;
    case ViewCmd::ShowRanking: {
        const auto& row = *argument.As<const chartkernel::VQKeyTipMatchStruct*>();
        // The class is switched before the ranking is set, so the ranking applies to the new
        // class. A row without a class ranks the one already shown.
        if (row.classType)
            ShowClass(*row.classType);
        SetRanking(
            {0, ListOrder::Ranked, static_cast<std::int8_t>(row.order.direction < 0 ? -1 : 1), row.order.field, {}, 0});
        return true;
    }
    case PriceListCmd::RankByEntry:
        return SetPriceListHeadItem(0, *argument.As<const chartkernel::VQEZPROGRAM_LIST*>(), Placement::Ranking);
    case PriceListCmd::ExpandIndex:
    case PriceListCmd::ToggleIndex: ExpendIndexHQ(); return true;
    case PriceListCmd::Copy: OnCopyDataToClipboard(); return true;
    case PriceListCmd::Paste: OnPasteDataFromClipboard(); return true;
    case PriceListCmd::ContextMenu: PopupMainMenu(GetItemRect(GetCursorLine()).CenterPoint()); return true;
    case PriceListCmd::RemoveAllMarks: SetStockEye(AttentionMarks::kRemoveAll); return true;
    case PriceListCmd::MakeCurrentSelf:
        if (m_info->classTable.documentKind == quotes::ClassKind::SelfSelected)
            quotes::SetSelfSel(m_info->classType, true);
        Reload();
        return true;
    case PriceListCmd::RemoveFromSelf:
    case PriceListCmd::RemoveSelection:
        // A zero entry means that this kind of list has no remove command; nothing is removed
        // then, but the selection is still cleared and the list read again. The selection must be
        // cleared after the command, which takes its stocks from it.
        if (const int remove = m_info->classTable.listCommands[quotes::ListEdit::Remove])
            quotes::ListEditCommand{static_cast<UINT>(remove)}(GetMultiSelStockCodeTable(), m_info->classType, true);
        ClearSelection();
        Reload();
        return true;
    }
    // The subtraction is unsigned, so a command below RemoveMark wraps to a huge level and fails
    // the test. RemoveMark + 2 gives level 2, and RemoveMark itself gives level 0, which the menu
    // offers as taking the mark away.
    if (const UINT level = command - PriceListCmd::RemoveMark; level <= AttentionMarks::kHighestLevel) {
        SetStockEye(static_cast<int>(level));
        return true;
    }
    if (const auto order = OrderOfCommand(command, *m_info)) {
        SetRanking(*order);
        return true;
    }
    if (OnDateCommand(command) || OnDoEditPriceListField(command) || OnDoChangePriceListField(command))
        return true;
    if (IsEditable() && OnSwitchCommand(command))
        return true;
    // This does not claim the command. It stores the selected stocks first, so that they are in
    // place when the label bar gets the command below.
    if (quotes::IsClassMenuCommand(command))
        SetOperateStockCode();
    return (IsNormal() && m_labelBar->OnVQProcessor(command, argument)) || OnNavigation(command);
}

void CVQWndPriceList::OnPasteDataFromClipboard()
{
    // The information module recognises the securities that the clipboard's text names, and the user ticks them.
    if (m_info->classTable.documentKind != quotes::ClassKind::SelfSelected)
        return;
    const auto chosen = info::ClipDialog(cliprecords::ClipRequest{.mode = cliprecords::ClipMode::Securities});
    if (!chosen)
        return;
    std::vector<quotes::VQLPARAM_STOCKCODE> stocks;
    for (const VQStockCode_Packet& security : chosen->RowsAs<VQStockCode_Packet>())
        stocks.push_back({.market = security.market, .code = security.code.view()});
    // The list is read again only if the call reports success; with nothing ticked the call is not
    // made at all.
    if (!stocks.empty() && quotes::AddToSelfSel(stocks, m_info->classType, true))
        Reload();
}

bool CVQWndPriceList::OnNavigation(UINT command)
{
    using namespace ListCommand;
    const bool back = command == ColumnLeft || command == PriceListCmd::PreviousHeader;
    // Changing the header's field set is tried first. If that reports false, the command falls
    // back to a plain column move, so PreviousHeader then acts as ColumnLeft and NextHeader as
    // ColumnRight.
    if (back || command == ColumnRight || command == PriceListCmd::NextHeader)
        return GetNextFieldDef(!back) || CVQListCtrl::OnVQProcessor(back ? ColumnLeft : ColumnRight, {});

    constexpr UINT kSelecting[] = {SelectUp, SelectDown, SelectPageUp, SelectPageDown, SelectHome, SelectEnd};
    const int before = GetCursorLine();
    if (command == Enter)
        return CVQListCtrl::OnVQProcessor(command, {});
    if (!CVQListCtrl::OnVQProcessor(command, {}))
        return false;
    // A page down that leaves the cursor where it was has reached the end, so it wraps to the
    // first row. In a list of 50 rows, a cursor on row 49 goes to row 0.
    if (command == PageDown && GetCursorLine() == before)
        SetCursorLine(0);
    // Selecting commands add the rows between the old and new cursor. Another command drops the
    // selection if the cursor moved, the wrap to row 0 included; if it stayed put, the selection
    // is kept.
    if (std::ranges::count(kSelecting, command) > 0)
        AddStocksToMultiRecord(before, GetCursorLine());
    else if (GetCursorLine() != before)
        ClearSelection();
    return true;
}

bool CVQWndPriceList::OnSwitchCommand(UINT command)
{
    // Cases that return at once leave any notification to the method they call. Those that break
    // have altered a setting here and rely on the shared Changed() at the end.
    switch (command) {
    case MenuCmd::EditHeader: EditFieldDef(); return true;
    case MenuCmd::NewHeader: NewFieldDef(); return true;
    case MenuCmd::DeleteHeader: DeleteFieldDef(); return true;
    case PriceListCmd::Properties:
    case MenuCmd::ListProperties: ActivePropertyPage(); return true;
    case PriceListCmd::NextClass:
    case PriceListCmd::PreviousClass: m_labelBar->StepLabel(command == PriceListCmd::NextClass); return true;
    case MenuCmd::ShowHeaderLabels: m_showHeaderTabs = !m_showHeaderTabs; break;
    case MenuCmd::ShowClassLabels: m_show.classLabels = !m_show.classLabels; break;
    case MenuCmd::ShowListTitle: m_listStyle ^= ListStyle::Title; break;
    case PriceListCmd::ShowBlockMarks: m_showBlockMarks = !m_showBlockMarks; break;
    case PriceListCmd::LockWhileSorting: m_lockWhileSorting = !m_lockWhileSorting; break;
    case PriceListCmd::TradedOnly: m_tradedOnly = !m_tradedOnly; break;
    case MenuCmd::FlashChanges:
        if (std::ssize(m_colors->groups) > FieldColors::kGeneral)
            m_colors->groups[FieldColors::kGeneral].bAutoBack.back() = !m_colors->HighlightsChanges();
        break;
    default:
        // Header types are a block of kHeaderTypes numbers. The unsigned difference rejects
        // numbers on both sides of it, and false leaves the command to later handlers without
        // calling Changed().
        if (command - PriceListCmd::FirstHeaderType >= kHeaderTypes)
            return false;
        m_info->classType.kind = static_cast<int>(command - PriceListCmd::FirstHeaderType);
    }
    Changed();
    return true;
}

bool CVQWndPriceList::OnDateCommand(UINT command)
{
    constexpr int kReadAnew = 1;
    constexpr UINT kLastDateCommand = MenuCmd::ChoosePastDate + 1;
    if (command == PriceListCmd::RefreshPastDay) {
        ReadHistoryHQData(kReadAnew);
        return true;
    }
    const bool steps = command == PriceListCmd::PreviousDate || command == PriceListCmd::NextDate;
    if (!steps && (command < MenuCmd::FirstPastDate || command > kLastDateCommand))
        return false;
    // The host gets the first chance to move the date. If it declines, the list steps by itself
    // for previous and next, while the other date commands are claimed without effect.
    if (Host().SetQuotationDate(command))
        ReadHistoryHQData();
    else if (steps)
        StepOwnDay(command == PriceListCmd::NextDate);
    return true;
}

void CVQWndPriceList::StepOwnDay(bool forward)
{
    // Without a view that keeps the dates, the list walks the market's trading days up to today on its own.
    const int today = quotes::GetMarketDate();
    const VQPriceListDateTable& shown = GetHistoryHQDateTable();
    // A list showing today, or one with no date yet, starts its step from the market's current
    // date.
    int date = shown.kind == DateKind::Today || shown.date == 0 ? today : shown.date;
    const std::vector<std::int32_t> calendar = quotes::GetTradeDates(Market::SH);
    date = forward ? TradingDayAfter(date, calendar) : TradingDayBefore(date, calendar);
    if (forward && date > today)
        date = today;
    // A step that ends on the day already shown, such as one forward from a past-day table dated
    // today, reads nothing. From today's live table the data is read whatever the date comes to.
    if (date != shown.date || shown.kind == DateKind::Today)
        ReadHistoryData(date);
}

bool CVQWndPriceList::OnDoEditPriceListField(UINT command)
{
    // A new column needs no existing one, so this comes before the range test and the column
    // lookup.
    if (command == HeaderCmd::NewColumn) {
        formula::store::NewFormula(formula::store::Source::Column);
        return true;
    }
    if (command < HeaderCmd::NaturalOrder || command > HeaderCmd::Hide)
        return false;
    // Outside normal mode the first column of the header stands in for the one that the menu was
    // opened on.
    VQPRICELIST_FIELDSET* field = IsNormal() ? ColumnAt(m_menuColumn) : &Header().columns[0];
    if (!field)
        return true;
    if (command == HeaderCmd::NaturalOrder) {
        SetRanking({});
    } else if (command == HeaderCmd::Delete) {
        DeletePriceListHeadItem(m_menuColumn);
    } else if (command == HeaderCmd::Hide) {
        field->hidden = true;
        HeaderChanged();
    } else if (!IsViewField(field->id)) {
        // Direction -1 puts the smallest value first, and 1 the largest. View fields never reach
        // this point, so sorting by one is claimed but leaves the order as it is.
        const std::int8_t direction = command == HeaderCmd::Ascending ? -1 : 1;
        SetRanking({0, ListOrder::Ranked, direction, field->id, field->source, field->subIndex});
    }
    return true;
}

bool CVQWndPriceList::OnDoChangePriceListField(UINT command)
{
    constexpr std::pair<UINT, Placement> kRanges[] = {{FieldCmd::Replace, Placement::Replace},
                                                      {FieldCmd::Insert, Placement::Insert},
                                                      {FieldCmd::Sort, Placement::Ranking},
                                                      {FieldCmd::SortPastDay, Placement::Ranking}};
    for (const auto& [base, placement] : kRanges) {
        // Each block holds the field ids from 0 to FieldCmd::More. Sort + 5 gives id 5 and ranks
        // by field 5; for a base above the command the difference wraps and the block is skipped.
        // The blocks must not overlap, since the first match wins.
        const UINT id = command - base;
        if (id > FieldCmd::More)
            continue;
        const chartkernel::VQEZPROGRAM_LIST named{.kind = chartkernel::EntryKind::QuoteField,
                                                  .column = static_cast<int>(id)};
        // The More entry asks the user for a field, and a cancelled choice changes nothing. The
        // command still counts as handled.
        if (const auto choice = id == FieldCmd::More ? ChoosePriceField(this) : named)
            SetPriceListHeadItem(m_menuColumn, *choice, placement);
        return true;
    }
    return false;
}

void CVQWndPriceList::SetStockEye(int level)
{
    AttentionMarks& marks = ModuleState().attention;
    // Removing all marks names no stock and ignores the selection. Other levels go to every
    // selected stock.
    if (level == AttentionMarks::kRemoveAll) {
        marks.SetStockEye({}, {}, level);
    } else {
        for (const quotes::VQLPARAM_STOCKCODE& stock : GetMultiSelStockCodeTable())
            marks.SetStockEye(stock.code, stock.market, level, AttentionMarks::kToday);
    }
    SynchReDraw();
}

void CVQWndPriceList::SetOperateStockCode()
{
    // Replaces the earlier list as a whole. PopupMainMenu reads it back for its caption, so it
    // must be filled before that menu is built.
    ModuleState().selfCodeStocks = GetMultiSelStockCodeTable();
}

}  // namespace tt::charts
