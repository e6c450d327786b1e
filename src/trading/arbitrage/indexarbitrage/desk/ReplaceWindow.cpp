/*
 * Lets the user swap untradable stocks of the order being built for others, with two lists and a
 * window around one shared CReplaceStopStockMgr. The window reads the order's legs and puts them
 * into the model as candidates or as replacement rows. Edits go the same way: the lists pass ticks
 * and typed rows to the model and take its rows back in OnTradeNotify, when a notice arrives. The
 * lists and the window must therefore be registered as observers before the model is first filled.
 * Confirming starts the replacement in the model, and both ways out report through onEnd.
 */
#include "trading/arbitrage/indexarbitrage/desk/ReplaceWindow.h"

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Messages.h"
#include "trading/arbitrage/indexarbitrage/Shared.h"
#include "trading/arbitrage/indexarbitrage/api/ArbInfo.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/arbitrage/indexarbitrage/api/ReplaceStopStock.h"
#include "trading/arbitrage/indexarbitrage/desk/Dialogs.h"
#include "trading/arbitrage/indexarbitrage/desk/Pictures.h"
#include "trading/core/api/QuoteHelpers.h"

namespace tt::trading::indexarbitrage {
namespace {

using namespace TradeColor;

// The ids that the button group hands back to OnCtrlGroupCommand. The mode combo has none, as it
// reports through its own OnChange callback.
enum ReplaceCommand : UINT {
    CMD_HALTED = 32801,
    CMD_UPPER = 32802,
    CMD_LOWER = 32803,
    CMD_EQUAL = 32804,
    CMD_IMPORT = 32851,
    CMD_RECALC = 32852,
    CMD_OK = 32853,
    CMD_CANCEL = 32854,
};
/// The columns of the replacement list that are edited or clicked, counting the line number as 0.
enum RepColumn : int { COL_CODE = 1, COL_WEIGHT = 4, COL_DELETE = 8 };
// Shown in place of an empty code but never stored in a row, so the editor opens blank there and
// not with this text.
constexpr std::string_view kTypeHere = "输入..";
// A COLORREF keeps red in its lowest byte, so this is a strong red and not a blue.
constexpr COLORREF kUpColor = 0x0000FA;

/// A quantity of the candidates or the replacement stocks: right-aligned, blank unless positive.
template <class Row>
ListColumn<Row> QuantityColumn(std::string_view caption, std::int32_t Row::*quantity)
{
    return {caption,
            64,
            [quantity](const Row& row) {
                // Zero and negative quantities both come out as a single space, so only a real
                // quantity shows a number.
                const int value = ReadMember(row, quantity);
                return value > 0 ? std::to_string(value) : std::string(" ");
            },
            {.align = ListAlign::Right}};
}

std::vector<ListColumn<ARBSTOPSTOCK>> CandidateColumns()
{
    using S = ARBSTOPSTOCK;
    return {
        {"代码", 64, &S::code},
        {"名称", 80, &S::name},
        QuantityColumn<S>("数量", &S::quantity),
        {"状态",
         56,
         &S::statusText,
         {},
         [](const S& row, ListCell& cell) {
             const int state = ReadMember(row, &S::state);
             cell.textColor = state == 0 ? kUpColor : state == 1 ? Green : Blue;
         }},
    };
}

std::vector<ListColumn<ARBREPSTOCK>> ReplacementColumns()
{
    using R = ARBREPSTOCK;
    // The order must agree with RepColumn and with the id 7 tested in OnGetRecordItemInfo: line
    // number 0, code 1, name 2, held quantity 3, weight 4, new quantity 5, amount 6, price 7,
    // delete 8. A column put in between shifts the numbers after it, and clicks would then reach
    // the wrong cell.
    return {
        {"代码",
         64,
         [](const R& row) { return row.code.empty() ? std::string(kTypeHere) : row.code.str(); },
         {.id = COL_CODE},
         [](const R& row, ListCell& cell) {
             cell.SetBack(0xFFFFFF);
             if (row.code.empty())
                 cell.textColor = Blue;
         }},
        {"名称", 80, &R::name},
        QuantityColumn<R>("当前数量", &R::holdQty),
        {"权重",
         64,
         [](const R& row) {
             // The cell shows two decimals while EditWeight opens with three, so 12.344 reads
             // 12.34 here and 12.344 in the editor.
             const double weight = ReadMember(row, &R::weightPct);
             return std::abs(weight) < 0.00005 ? std::string() : Format("%0.2f", weight);
         },
         {.id = COL_WEIGHT, .align = ListAlign::Right},
         [](const R&, ListCell& cell) { cell.SetBack(0xFFFFFF); }},
        QuantityColumn<R>("替代数量", &R::quantity),
        {"替代金额",
         72,
         [](const R& row) {
             const double amount = ReadMember(row, &R::amount);
             return amount > 0.00005 ? Format("%0.02f", amount) : std::string(" ");
         },
         {.align = ListAlign::Right}},
        {"现价", 56, [](const R&) { return std::string(); }, {.id = 7, .align = ListAlign::Right}},
        {"删",
         32,
         [](const R&) { return std::string(); },
         {.id = COL_DELETE, .align = ListAlign::Center},
         [](const R& row, ListCell& cell) {
             // The empty last line has neither code nor name and so gets no cross; there is
             // nothing to delete on it.
             if (!row.code.empty() || !row.name.empty())
                 cell.icon = &DeleteMark();
         }},
    };
}

}  // namespace

// The candidates.

CVQList_PreRepStock::CVQList_PreRepStock(CReplaceStopStockMgr& replacement) : m_replacement(replacement)
{
    SetListItemOrder(true, 24);
    SetHeadDef<ARBSTOPSTOCK>(CandidateColumns());
    EnableCheck(true);
    EnableSort(true);
}

int CVQList_PreRepStock::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    // Registered here and not in the constructor, because the model knows its observers by window
    // handle and the constructor has none yet.
    m_replacement.AddObserver(GetSafeHwnd());
    return 0;
}

void CVQList_PreRepStock::OnTradeNotify(WPARAM wParam, LPARAM)
{
    if (wParam != NOTICE_REP_STOP)
        return;
    // The rows are copied in the model's order, and the ticks are then set again from its selected
    // flags, since the model and not the list decides what is selected.
    const auto rows = m_replacement.GetStopStocks();
    SetListData(std::vector<ARBSTOPSTOCK>(rows.begin(), rows.end()));
    for (int record = 0; record < GetRecordCount(); ++record)
        SetCheck(record, GetRecordData<ARBSTOPSTOCK>(record)->selected != 0);
    Invalidate();
}

void CVQList_PreRepStock::OnCheckChanged(int record)
{
    // The record number doubles as the model's index. That holds only while OnTradeNotify loads
    // the rows unfiltered and in the model's order.
    m_replacement.SelectStopStock(record, GetCheck(record) ? 1 : 0);
}

// The replacement stocks.

CVQList_RepStock::CVQList_RepStock(CReplaceStopStockMgr& replacement, const DeskQuotes& quotes)
    : m_replacement(replacement), m_quotes(quotes)
{
    SetListItemOrder(true, 24);
    SetHeadDef<ARBREPSTOCK>(ReplacementColumns());
    // Sorting stays off so that the empty line remains last and a record number can be used
    // directly as an index into m_rows.
    EnableSort(false);
    // Room set aside in advance, not a limit: more rows than this only cost a reallocation.
    m_rows.reserve(500);
}

int CVQList_RepStock::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    m_codeEdit.Create("", this, 1001);
    m_numEdit.Create("", this, 1000);
    // Capturing this is sound because both editors are members and do not outlive the list.
    m_codeEdit.onEntered = [this] { CodeEntered(); };
    m_numEdit.onEntered = [this] { WeightEntered(); };
    m_replacement.AddObserver(GetSafeHwnd());
    // Puts up the empty line at once, so that a first code can be typed before any notice has
    // come.
    ShowRows();
    return 0;
}

// Shows a copy of m_rows with one empty row added, so record m_rows.size() is the line for a new
// code. With 3 rows the list has 4 records, and record 3 has no entry in m_rows; this is why the
// other methods test a record against m_rows.size() before they index with it. The cursor is put
// back afterwards, cut to the last line if the list has become shorter.
void CVQList_RepStock::ShowRows()
{
    std::vector<ARBREPSTOCK> shown = m_rows;
    shown.emplace_back();
    const int cursor = GetCursorLine();
    SetListData(std::move(shown));
    if (cursor >= 0)
        SetCursorLine(std::min(cursor, GetRecordCount() - 1), false);
    Invalidate();
}

// Passes the edited rows to the model without redrawing. The methods that edit rows rely on
// OnTradeNotify to fetch them back, with whatever the model has worked out, and to show them.
void CVQList_RepStock::HandOver()
{
    m_replacement.SetRepStocks(m_rows);
}

void CVQList_RepStock::OnTradeNotify(WPARAM wParam, LPARAM)
{
    if (wParam != NOTICE_REP_LIST && wParam != NOTICE_REP_CALC && wParam != NOTICE_REP_REMOVED)
        return;
    // The model's rows replace the local ones entirely, so a change to m_rows that has not gone
    // through HandOver is lost here.
    const auto rows = m_replacement.GetRepStocks();
    m_rows.assign(rows.begin(), rows.end());
    ShowRows();
}

CRect CVQList_RepStock::CellRect(int record, int column) const
{
    // Records and screen lines are numbered separately: the record is turned into its list line
    // before the rectangle is asked for.
    return GetItemRect(GetListRecord(record), column);
}

void CVQList_RepStock::OnLButtonDown(UINT flags, CPoint point)
{
    // The base class handles the click first, because the code below takes the clicked record from
    // the cursor line.
    CVQList_Base::OnLButtonDown(flags, point);
    const int record = GetDataBufferRecord(GetCursorLine());
    const int column = GetColumnFromPoint(point);
    // A click that hits no line leaves the cursor on an earlier one; without the second test it
    // would edit or delete that row.
    if (record < 0 || GetRecordFromPoint(point) < 0)
        return;
    if (column != COL_CODE)
        m_codeEdit.HideAll();
    if (column != COL_WEIGHT)
        m_numEdit.Hide();
    if (column == COL_CODE) {
        // The code cell also opens on the empty line, with blank text, as that is how a stock is
        // added. Weight and delete need a row that exists.
        const std::string code = record < static_cast<int>(m_rows.size()) ? m_rows[record].code.str() : std::string();
        m_codeEdit.ShowAt(CellRect(record, column), code);
    } else if (column == COL_WEIGHT && record < static_cast<int>(m_rows.size())) {
        EditWeight(record);
    } else if (column == COL_DELETE && record < static_cast<int>(m_rows.size())) {
        m_rows.erase(m_rows.begin() + record);
        HandOver();
    }
}

void CVQList_RepStock::EditWeight(int record)
{
    const double weight = m_rows[record].weightPct;
    m_numEdit.SetLimits(20, 3);
    // A weight of 0.001 or less opens as an empty box, so the user need not clear a zero before
    // typing.
    m_numEdit.ShowAt(CellRect(record, COL_WEIGHT), weight > 0.001 ? Format("%0.3f", weight) : std::string());
}

// Takes the chosen code into the cursor's row, or into a new row if the cursor is on the empty
// line, and then moves on to the weight. A duplicate is refused with a message and changes
// nothing.
void CVQList_RepStock::CodeEntered()
{
    const auto& chosen = m_codeEdit.GetCodeRecord();
    const int record = GetDataBufferRecord(GetCursorLine());
    if (chosen && !chosen->code.empty() && record >= 0) {
        // Compares at most the first 31 characters on both sides. The row being edited is skipped
        // by its index, so entering the same code again in its own row is no duplicate.
        const bool duplicate = std::ranges::any_of(m_rows, [&, index = 0](const ARBREPSTOCK& row) mutable {
            return index++ != record && row.code.view().substr(0, 31) == std::string_view(chosen->code).substr(0, 31);
        });
        if (duplicate) {
            VQMessageBox(this, "替代股票组合中，成分股代码不能够重复", "提示", MB_ICONERROR);
        } else {
            // With 3 rows, record 3 is the empty line and makes a new row, while records 0 to 2
            // are edited and keep their weight.
            const bool added = record >= static_cast<int>(m_rows.size());
            ARBREPSTOCK row = added ? ARBREPSTOCK{} : m_rows[record];
            row.code = chosen->code;
            row.market = chosen->market;
            if (const auto quote = m_quotes.Facts(chosen->code, chosen->market)) {
                row.name = quote->name;
                row.last = quote->lastPrice;
                row.referencePrice = quote->lastClose;
                // A new row is added only if quote facts are found for the code, since name and
                // prices come from them. Otherwise m_rows stays as it was and the line remains
                // empty.
                if (added)
                    m_rows.push_back(row);
            }
            if (!added)
                m_rows[record] = row;
            HandOver();
        }
    }
    // Tested against the size after the change: a row just added is now in range and gets its
    // weight editor, while an empty line that stayed empty does not.
    if (record >= 0 && record < static_cast<int>(m_rows.size()))
        EditWeight(record);
}

void CVQList_RepStock::WeightEntered()
{
    const int record = GetDataBufferRecord(GetCursorLine());
    if (record < 0 || record >= static_cast<int>(m_rows.size()))
        return;
    // Empty or non-numeric text gives 0 with atof, so clearing the box sets the weight to zero.
    const double weight = std::atof(m_numEdit.GetText().c_str());
    m_rows[record].weightPct = m_rows[record].weightRatio = weight;
    HandOver();
    // The next line's code is typed next.
    const int next = std::min(GetCursorLine() + 1, GetRecordCount() - 1);
    // The cursor moves before the code editor opens, because CodeEntered finds its row by the
    // cursor line. From the last stock this leads to the empty line, so codes and weights can be
    // typed in turn without the mouse.
    SetCursorLine(next, false);
    m_numEdit.Hide();
    const int nextRecord = GetDataBufferRecord(next);
    m_codeEdit.ShowAt(CellRect(nextRecord, COL_CODE),
                      nextRecord < static_cast<int>(m_rows.size()) ? m_rows[nextRecord].code.str() : std::string());
}

bool CVQList_RepStock::PreTranslateMessage(MSG& message)
{
    const bool up = message.IsKeyDown(VK_UP), down = message.IsKeyDown(VK_DOWN);
    if (!up && !down)
        return CVQList_Base::PreTranslateMessage(message);
    const int line = GetCursorLine() + (up ? -1 : 1);
    // At either end the key is still reported as handled, so it does not go on to the base class.
    if (line < 0 || line >= GetRecordCount())
        return true;
    SetCursorLine(line, false);
    const int record = GetDataBufferRecord(line);
    // An open editor follows the cursor and is filled again from the new row; text not yet entered
    // is dropped, not saved.
    if (m_codeEdit.IsWindowVisible())
        m_codeEdit.ShowAt(CellRect(record, COL_CODE),
                          record < static_cast<int>(m_rows.size()) ? m_rows[record].code.str() : std::string());
    else if (m_numEdit.IsWindowVisible() && record < static_cast<int>(m_rows.size()))
        EditWeight(record);
    return true;
}

void CVQList_RepStock::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    // Only the price column is filled in here. Its own text function returns an empty string, so a
    // line without a code or without a price stays blank.
    if (head.id != 7)
        return;
    const ARBREPSTOCK* row = GetRecordData<ARBREPSTOCK>(record);
    if (!row || row->code.empty())
        return;
    // The one cell that reads a quote, once for each line drawn.
    const auto quote = m_quotes.Facts(row->code, row->market);
    if (!quote || std::abs(quote->lastPrice) < 0.00005)
        return;
    cell.text = Format("%0.*f", quote->decimals, quote->lastPrice);
    // The colour compares with the previous close: 10.50 after 10.40 is red, 10.30 is green, and
    // an unchanged price is black.
    cell.textColor = quote->lastPrice > quote->lastClose ? kUpColor : quote->lastPrice < quote->lastClose ? Green : 0;
}

// The window.

CVQWnd_ReplaceStopStock::CVQWnd_ReplaceStopStock(const DeskServices& desk)
    : m_desk(desk), m_candidates(desk.replacement), m_replacements(desk.replacement, desk.quotes)
{
}

void CVQWnd_ReplaceStopStock::CreateCtrl()
{
    const FontSetting titleFont{22, 0, 0, "微软雅黑"};
    m_candidateTitle = &m_group.AddLabel("被替代股票").SetFont(titleFont);
    m_replaceTitle = &m_group.AddLabel("替代股票").SetFont(titleFont);
    m_modeTitle = &m_group.AddLabel("替代方式");
    m_candidateTotal = &m_group.AddLabel("被替代：0只  市值：0.0万");
    m_replaceTotal = &m_group.AddLabel("替代后：0只，  市值：0.0万");
    m_note = &m_group.AddLabel("注：被替代品种将从组合样本股中移除");
    // The check boxes and the combo are given the addresses of members, which is where LoadMode,
    // CheckedStopState and OnCtrlGroupCommand read the settings.
    m_haltedCheck = &m_group.AddCheck("停牌", &m_halted, CMD_HALTED);
    m_upperCheck = &m_group.AddCheck("涨停", &m_upper, CMD_UPPER);
    m_lowerCheck = &m_group.AddCheck("跌停", &m_lower, CMD_LOWER);
    m_equalCheck = &m_group.AddCheck("等权重", &m_equalWeight, CMD_EQUAL);
    m_modeCombo = &m_group.AddCombo(kReplaceModeNames, &m_mode).OnChange([this] { LoadMode(false); });
    // Importing a basket of replacements is not offered yet.
    m_import = &m_group.AddButton("导入组合", CMD_IMPORT).Enable(false);
    m_recalc = &m_group.AddButton("重新计算", CMD_RECALC);
    m_ok = &m_group.AddButton("确认", CMD_OK);
    m_cancel = &m_group.AddButton("取消", CMD_CANCEL);
    m_candidates.Create("", this, 0);
    m_candidates.ShowWindow(true);
    m_replacements.Create("", this, 1);
    m_replacements.ShowWindow(true);
    m_desk.replacement.AddObserver(GetSafeHwnd());
    // Comes last because it fills the model: the two lists and this window have to be observers by
    // then, or they would miss the notices of that first fill.
    LoadMode(true);
}

void CVQWnd_ReplaceStopStock::ResetCtrlPos(const CRect&)
{
    // m_cancel is the last of the item pointers that CreateCtrl sets, so once it is not null the
    // others can be used too. A layout call before that does nothing.
    if (!m_cancel)
        return;
    const CRect c = GetClientRect();
    const auto at = [&](VQCtrlGroup_Item* item, int left, int top, int right, int bottom) {
        item->Place({c.left + left, c.top + top, c.left + right, c.top + bottom});
    };
    at(m_candidateTitle, 20, 15, 140, 39);
    at(m_replaceTitle, 390, 15, 500, 39);
    at(m_modeTitle, 390, 49, 446, 69);
    at(m_candidateTotal, 20, 387, 240, 407);
    at(m_replaceTotal, 390, 387, 610, 407);
    at(m_note, 20, 427, 290, 447);
    at(m_haltedCheck, 20, 49, 70, 67);
    at(m_upperCheck, 80, 49, 130, 67);
    at(m_lowerCheck, 140, 49, 190, 67);
    at(m_equalCheck, 599, 49, 670, 69);
    at(m_modeCombo, 449, 46, 580, 70);
    at(m_import, 774, 47, 854, 71);
    at(m_recalc, 450, 425, 530, 449);
    at(m_ok, 590, 425, 650, 449);
    at(m_cancel, 710, 425, 770, 449);
    m_candidates.MoveWindow({c.left + 20, c.top + 77, c.left + 360, c.top + 377});
    m_replacements.MoveWindow({c.left + 390, c.top + 77, c.left + 930, c.top + 377});
}

void CVQWnd_ReplaceStopStock::OnDraw(CDC& dc)
{
    dc.FillSolidRect(GetClientRect(), Background);
    const CRect c = GetClientRect();
    // The frames lie 2 pixels outside the lists placed in ResetCtrlPos, for example 18 to 362
    // around 20 to 360. Move both together.
    for (const CRect& list : {CRect{c.left + 18, c.top + 75, c.left + 362, c.top + 379},
                              CRect{c.left + 388, c.top + 75, c.left + 932, c.top + 379}})
        dc.FrameRect(list, Frame);
    m_group.OnDraw(dc);
}

// Passes the mode to the model and then replaces the replacement rows: none when the user chooses
// the stocks, else those of the basket. Candidates are built only the first time, so a later
// change of mode keeps the user's ticks.
void CVQWnd_ReplaceStopStock::LoadMode(bool initial)
{
    CReplaceStopStockMgr& model = m_desk.replacement;
    model.SetMode(m_mode);
    if (m_mode == REPLACE_CHOSEN)
        model.SetRepStocks({});
    else
        TakeBasketStocks();
    if (initial)
        BuildCandidates();
}

// Sorts legs for both lists, so a leg that counts as a candidate is not offered as a replacement.
// With only "停牌" checked, a leg marked "涨停" gives -1 and TakeBasketStocks treats it as an ordinary
// stock.
int CVQWnd_ReplaceStopStock::CheckedStopState(std::string_view change) const
{
    if (change == "停牌" && m_halted)
        return LIMIT_STATE_HALTED;
    if (change == "涨停" && m_upper)
        return LIMIT_STATE_UP;
    if (change == "跌停" && m_lower)
        return LIMIT_STATE_DOWN;
    return -1;
}

void CVQWnd_ReplaceStopStock::BuildCandidates()
{
    const std::vector<ARBLEG> legs = m_desk.Build().Snapshot().legs;
    // Without legs the model keeps its candidates. If there are legs but none matches a checked
    // box, an empty list is handed over and clears them.
    if (legs.empty())
        return;
    std::vector<ARBSTOPSTOCK> candidates;
    for (const ARBLEG& leg : legs) {
        const int state = CheckedStopState(leg.changeText.view());
        if (state < 0)
            continue;
        ARBSTOPSTOCK candidate;
        CopySecurity(candidate, leg);
        candidate.statusText = leg.changeText;
        candidate.state = state;
        candidate.quantity = leg.targetQty;
        candidate.firstPrice = leg.last;
        // The candidate's two prices are the leg's last price and its previous close, in that
        // order.
        candidate.secondPrice = leg.previousClose;
        // Nothing is replaced until the user checks it.
        candidate.selected = 0;
        candidates.push_back(candidate);
    }
    m_desk.replacement.SetStopStocks(candidates);
}

// Offers the tradable stocks of the order as replacement rows, with their target quantity as the
// current one. For other origins, or if no leg qualifies, the model's rows stay as they are.
void CVQWnd_ReplaceStopStock::TakeBasketStocks()
{
    const int origin = m_desk.replacement.GetOrigin();
    if (origin != CReplaceStopStockMgr::ORIGIN_NEW_ORDER && origin != CReplaceStopStockMgr::ORIGIN_REORDER)
        return;
    // A new position's first leg is its futures contract.
    const std::size_t first = origin == CReplaceStopStockMgr::ORIGIN_NEW_ORDER ? 1 : 0;
    const std::vector<ARBLEG> legs = m_desk.Build().Snapshot().legs;
    std::vector<ARBREPSTOCK> rows;
    for (std::size_t index = first; index < legs.size(); ++index) {
        const ARBLEG& leg = legs[index];
        if (CheckedStopState(leg.changeText.view()) >= 0)
            continue;
        ARBREPSTOCK row;
        CopySecurity(row, leg, kMarketChars);
        row.holdQty = leg.targetQty;
        rows.push_back(row);
    }
    if (!rows.empty())
        m_desk.replacement.SetRepStocks(rows);
}

void CVQWnd_ReplaceStopStock::OnCtrlGroupCommand(UINT id)
{
    CReplaceStopStockMgr& model = m_desk.replacement;
    switch (id) {
    case CMD_HALTED:
    case CMD_UPPER:
    case CMD_LOWER: BuildCandidates(); break;
    case CMD_EQUAL: model.SetEqualWeight(m_equalWeight); break;
    case CMD_RECALC:
        // The dialog works on the model itself, so the target is read back from there, and only
        // after it was confirmed.
        if (VQDlg_ReCalc(model).DoModal(this) == IDOK)
            model.Recalc(model.GetTarget());
        break;
    case CMD_OK:
        // The replacement begins before onEnd is called, as the owner may close this window in
        // that callback.
        model.BeginReplace();
        if (onEnd)
            onEnd(true);
        break;
    case CMD_CANCEL:
        if (onEnd)
            onEnd(false);
        break;
    default: break;
    }
}

void CVQWnd_ReplaceStopStock::OnTradeNotify(WPARAM wParam, LPARAM)
{
    CReplaceStopStockMgr& model = m_desk.replacement;
    if (wParam == NOTICE_REP_SELECT)
        m_candidateTotal->SetText(
            Format("被替代：%d只  市值：%0.2f万", model.GetSelectedCount(), model.GetSelectedAmount() / 10000));
    else if (wParam == NOTICE_REP_CALC)
        m_replaceTotal->SetText(
            Format("替代后：%d只，  市值：%0.2f万", model.GetRepCount(), model.GetRepTotal() / 10000));
    else
        return;
    Invalidate();
}

}  // namespace tt::trading::indexarbitrage
