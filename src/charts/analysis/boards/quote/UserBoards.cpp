// The boards that the user fills with fields of any source.

#include "base/Clock.h"
#include "chartkernel/api/IndicatorEntry.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartDialogs.h"
#include "charts/analysis/api/DrawPricePan.h"
#include "charts/analysis/boards/BoardCommands.h"
#include "charts/analysis/boards/BoardLinks.h"
#include "charts/analysis/boards/BoardPainting.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/CalcField.h"

namespace tt::charts {
namespace {

using chartkernel::VQEZPROGRAM_LIST;
namespace EntryKind = chartkernel::EntryKind;

// The least time between two rounds of calculation; see CalcUserPanDefData().
constexpr int kRecalculationMilliseconds = 5000;
constexpr int kToday = -1;

bool IsCalculated(const VQPRICELIST_FIELDSET& cell)
{
    return SourceOf(cell.id) == FieldSource::Calculated;
}

// Turns an entry into the cells it puts on the board. An empty result means that the entry cannot
// go there: AddUserDefDataItem() and OnDragDropOver() both refuse it.
std::vector<VQPRICELIST_FIELDSET> CellsOf(const VQEZPROGRAM_LIST& item)
{
    if (item.kind == EntryKind::QuoteField && !IsViewField(item.column))
        return {{.id = item.column, .source = item.guid}};
    // Raises a column below the server range to the first server field, so the id never falls
    // under that range.
    if (item.kind == EntryKind::ServerField)
        return {{.id = std::max(item.column, kFirstServerField), .source = item.guid, .subIndex = item.instance}};

    std::vector<VQPRICELIST_FIELDSET> cells;
    // A formula that has no description yields no cells.
    const auto formula =
        item.kind == EntryKind::FormulaField ? formula::store::DescribeColumns(item.guid) : std::nullopt;
    for (std::int8_t column = 0; formula && column < std::ssize(formula->columns); ++column) {
        // All columns of a formula share one id and source and differ by subIndex, which counts
        // the hidden ones too. With the second of three columns hidden, the cells get 0 and 2.
        if (!formula->columns[column].hidden)
            cells.push_back({.id = kFirstCalculatedField, .source = item.guid, .subIndex = column});
    }
    return cells;
}

// The description may be empty if the store does not know the formula; CalcUserPanDefData() then
// passes the calculation over.
std::shared_ptr<quotes::VQPRICELIST_FIELDCALC> NewCalcField(const VQPRICELIST_FIELDSET& cell, HWND window)
{
    auto calculation = std::make_shared<quotes::VQPRICELIST_FIELDCALC>();
    calculation->fieldId = cell.id;
    calculation->formulaId = cell.source;
    calculation->description = formula::store::DescribeColumns(cell.source);
    calculation->window = window;
    return calculation;
}

}  // namespace

// Replaces the cells of the first slot with a default set; the other slots are left alone.
void UserBoards::InitilizeHBD()
{
    using namespace Field;
    cells[0].clear();
    for (const int id : {TotalShares, CirculatingShares, LatestEarnings, AnnualEarnings, NetAssetsPerShare,
                         ReturnOnEquity, ListingDate, CirculatingValue})
        cells[0].push_back(InitPanFieldDef(id));
}

// Uses settingsId and the id after it, and one id per slot from firstListId on. Callers must keep
// these free, and a slot must keep its number for its saved list to be found again.
void UserBoards::Register(CVQDataChannelCtrl& keeper, int settingsId, int firstListId)
{
    keeper.RegisterSaveData(settingsId, spare);
    keeper.RegisterSaveData(settingsId + 1, columns);
    for (int slot = 0; slot < kBoardSlots; ++slot)
        keeper.RegisterSaveDataAddress(firstListId + slot, cells[slot], kMostCells);
}

// Keeps a pointer, so the boards must outlive this panel's use of them. It is set before the mode
// because the user mode's methods read it unchecked.
void CVQDrawPricePan::SetUserDef(UserBoards& boards)
{
    m_userBoards = &boards;
    m_style.scrolls = true;
    SetMode(Mode::User);
}

// Looks up by formula, not by column, so the cells of one formula share a calculation. Returns
// null for a cell that is not calculated.
const quotes::VQPRICELIST_FIELDCALC* CVQDrawPricePan::CalculationOf(const VQPRICELIST_FIELDSET& cell) const
{
    const auto found = std::ranges::find(m_calculations, cell.source, &quotes::VQPRICELIST_FIELDCALC::formulaId);
    return IsCalculated(cell) && found != m_calculations.end() ? found->get() : nullptr;
}

void CVQDrawPricePan::SetUserDefPricePan()
{
    // Only the shown board needs its formulas; another slot gets its own when it is shown.
    m_calculations.clear();
    // Without a time the next CalcUserPanDefData() starts at once instead of waiting out the
    // interval.
    m_calculatedAt.reset();
    for (VQPRICELIST_FIELDSET& cell : m_board.cells) {
        // Keeps what identifies the cell and resets the rest to defaults before the caption is
        // written anew.
        cell = {.id = cell.id, .source = cell.source, .subIndex = cell.subIndex};
        // For a formula with three visible columns the first cell creates the calculation and the
        // other two find it.
        if (IsCalculated(cell) && !CalculationOf(cell))
            m_calculations.push_back(NewCalcField(cell, m_host.GetSafeHwnd()));
        GetSvrFieldName(cell, ListKind::Today, Caption::Rewrite, CalculationOf(cell));
    }
}

// Hands the board's formulas to the worker in rounds. A round may spread over several paints, and
// the interval starts once no formula has been turned away.
void CVQDrawPricePan::CalcUserPanDefData()
{
    if (!m_quote || (m_calculatedAt && Clock::Ticks() - *m_calculatedAt <= kRecalculationMilliseconds))
        return;
    bool allTaken = true;
    for (const auto& calculation : m_calculations) {
        if (!calculation->description || calculation->running)
            continue;
        // The entry for this security is made on first need and then looked up again, since it may
        // still be absent.
        if (!calculation->EntryOf(m_quote->position))
            quotes::InitCalcField(*calculation, kToday);
        const auto entry = calculation->EntryOf(m_quote->position);
        // The worker takes one formula at a time: the others wait for the next paint.
        if (!entry || (m_calculatedAt && calculation->requestTick > *m_calculatedAt))
            continue;
        // Marked before the calculation is handed over, so that the worker finds the entry to
        // compute.
        calculation->entries[*entry].toCompute = true;
        const bool workerIsFree = !quotes::GetCalcFieldState();
        if (workerIsFree) {
            calculation->requestTick = Clock::Ticks();
            quotes::CalcField(calculation);
        }
        allTaken &= workerIsFree;
    }
    // An unfinished round keeps an old time, so the next paint gets through. In a first round at
    // tick 20000 that time is 14999: at 20100 the formula requested at 20000 counts as done, being
    // later than 14999, and the one still waiting gets its turn.
    m_calculatedAt =
        allTaken ? Clock::Ticks() : m_calculatedAt.value_or(Clock::Ticks() - kRecalculationMilliseconds - 1);
}

bool CVQDrawPricePan::AddUserDefDataItem(const VQEZPROGRAM_LIST& item)
{
    if (m_mode != Mode::User)
        return false;
    auto& cells = m_userBoards->cells[Slot()];
    const auto added = CellsOf(item);
    // An entry goes in whole or not at all: a formula whose columns do not all fit is refused.
    if (added.empty() || cells.size() + added.size() > UserBoards::kMostCells)
        return false;
    // Goes in before the marked cell, or at the end if none is marked.
    const bool beforeMarked = m_marked >= 0 && m_marked < std::ssize(cells);
    cells.insert(beforeMarked ? cells.begin() + m_marked : cells.end(), added.begin(), added.end());
    UserBoardChanged();
    return true;
}

void CVQDrawPricePan::DelUserDefDataItem(int index)
{
    if (m_mode != Mode::User)
        return;
    auto& cells = m_userBoards->cells[Slot()];
    if (index >= 0 && index < std::ssize(cells))
        cells.erase(cells.begin() + index);
    UserBoardChanged();
}

void CVQDrawPricePan::MoveMarked(int step)
{
    auto& cells = m_userBoards->cells[Slot()];
    const int other = m_marked + step;
    // Both places must exist. With nothing marked, -1 and a step of 1 give 0, and the smaller of
    // the two still stops the swap.
    if (std::min(m_marked, other) >= 0 && std::max(m_marked, other) < std::ssize(cells))
        std::swap(cells[m_marked], cells[other]);
    UserBoardChanged();
}

// The panel's edits of a slot end here. A host that is no CVQDataChannelCtrl has no document to
// mark and is just repainted.
void CVQDrawPricePan::UserBoardChanged()
{
    m_boardKey.clear();
    m_host.Invalidate();
    if (auto* keeper = dynamic_cast<CVQDataChannelCtrl*>(&m_host))
        keeper->SetDocumentModify();
}

// A point outside the hits removes the mark.
void CVQDrawPricePan::MarkPanDefItem(CPoint point)
{
    const Hit* hit = HitAt(point);
    SetAndRepaint(m_marked, hit ? hit->index : -1);
}

void CVQDrawPricePan::PopupUserMenu(CPoint point)
{
    // Marked first, because the entries below are enabled for, and act on, the marked cell.
    MarkPanDefItem(point);
    const auto& [cells, columns] = Board();
    const bool onCell = m_marked >= 0 && m_marked < std::ssize(cells);
    CMenu menu;
    menu.Add(BoardCmd::MoveUp, Tr("上移")).Enable(onCell);
    menu.Add(BoardCmd::MoveDown, Tr("下移")).Enable(onCell);
    menu.Add(BoardCmd::TwoColumns, Tr("双列显示")).Enable(!cells.empty()).Check(columns == 2);
    menu.AddSeparator();
    menu.Add(BoardCmd::InsertField, Tr("插入栏目"));
    menu.Add(BoardCmd::FieldToolbox, Tr("栏目工具箱"));
    menu.AddSeparator();
    menu.Add(BoardCmd::DeleteField, onCell ? Format(Tr("删除 %s (&D)"), cells[m_marked].caption) : Tr("删除"))
        .Image(StockIcon::Delete)
        .Enable(onCell);

    // The host may be destroyed while the menu is open or while the command runs, so it is checked
    // before each later use of the panel's members.
    const WndRef host(&m_host);
    m_menuOpen = true;
    const UINT command = menu.Choose(m_host.ClientToScreen(point), m_host);
    if (host)
        OnVQProcessor(command);
    if (host)
        m_menuOpen = false;
}

// Returns false for commands it does not know and outside the user mode, so that the caller can
// tell they were not handled.
bool CVQDrawPricePan::OnVQProcessor(UINT command)
{
    if (m_mode != Mode::User)
        return false;
    switch (command) {
    case BoardCmd::FieldToolbox: ShowFieldToolbox(); break;
    case BoardCmd::InsertField:
        if (const auto item = ChoosePriceField(&m_host))
            AddUserDefDataItem(*item);
        break;
    case BoardCmd::TwoColumns:
        m_userBoards->columns[Slot()] = m_userBoards->columns[Slot()] == 2 ? 1 : 2;
        UserBoardChanged();
        break;
    case BoardCmd::MoveUp: MoveMarked(-1); break;
    case BoardCmd::MoveDown: MoveMarked(1); break;
    case BoardCmd::DeleteField: DelUserDefDataItem(m_marked); break;
    default: return false;
    }
    return true;
}

DropEffect CVQDrawPricePan::OnDragDropOver(const DragData& data, CPoint point)
{
    const auto* item = data.As<VQEZPROGRAM_LIST>(chartkernel::EntryCmd::DragColumn);
    if (m_mode != Mode::User || !item || !m_rect.PtInRect(point) || CellsOf(*item).empty())
        return DropEffect::None;
    // Marks the cell under the pointer, which shows the place and also decides where
    // AddUserDefDataItem() inserts.
    MarkPanDefItem(point);
    return DropEffect::Move;
}

void CVQDrawPricePan::OnDragDrop(const DragData& data, CPoint point)
{
    // Repeats the test at the point of the drop. This sets the mark there and ensures that the
    // entry read next is not null.
    if (OnDragDropOver(data, point) != DropEffect::None)
        AddUserDefDataItem(*data.As<VQEZPROGRAM_LIST>(chartkernel::EntryCmd::DragColumn));
}

}  // namespace tt::charts
