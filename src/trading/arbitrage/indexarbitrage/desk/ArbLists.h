#pragma once

// The lists of the arbitrage positions: the heads, the legs of the selected position, and its working orders, deals
// and orders. They show copies that the panels hand them after every notice.

#include "trading/arbitrage/indexarbitrage/Shared.h"
#include "trading/arbitrage/indexarbitrage/api/Records.h"
#include "trading/tickets/common/api/WndBase.h"

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace tt::trading::indexarbitrage {

class CArbSystemMgr;

/// The row on a line that the cursor has moved onto from another record, which `last` then keeps; null on the same
/// record, or on a line without a row. A list tells its manager of each choice once.
template <class Row>
const Row* NewlyChosen(const CVQList_Base& list, int line, int& last)
{
    const int record = list.GetDataBufferRecord(line);
    const Row* row = list.GetRecordData<Row>(record);
    if (!row || record == last)
        return nullptr;
    last = record;
    return row;
}

/// A signed quantity, in blue while it is short.
template <class Row>
ListColumn<Row> ShortInBlueColumn(std::string_view caption, int width, std::int32_t Row::*quantity)
{
    return {caption, width, quantity, {}, [quantity](const Row& row, ListCell& cell) {
                cell.textColor = ReadMember(row, quantity) < 0 ? TradeColor::Blue : 0;
            }};
}

/// How a figure reads, from its value as the row holds it.
using FigureText = std::string (*)(double value);
/// Yuan in 万, with two decimals: "123.45".
std::string InTenThousands(double yuan);
/// A fraction as a percentage, with two decimals and the sign: "12.34%".
std::string AsPercent(double fraction);
/// A fraction in hundredths, with two decimals and no sign: "12.34".
std::string InHundredths(double fraction);
/// A figure as it is, with two decimals.
std::string TwoDecimals(double value);

/// A figure of the row, blank while it is zero, else in its `text`; `paint` may then colour the cell by the figure.
template <class Row>
ListColumn<Row> FigureColumn(std::string_view caption, int width, double Row::*figure, int decimals, FigureText text,
                             void (*paint)(double figure, ListCell& cell) = nullptr)
{
    return {caption, width, figure, {.decimals = decimals}, [figure, text, paint](const Row& row, ListCell& cell) {
                const double value = ReadMember(row, figure);
                cell.text = IsZero(value) ? std::string() : text(value);
                if (paint)
                    paint(value, cell);
            }};
}

/// One line per position of the current accounts; the cursor line is the plug-in's current position.
class CVQList_ArbHead : public CVQList_Base {
public:
    explicit CVQList_ArbHead(CArbSystemMgr& positions);
    /// Shows the heads, keeping the cursor on the selected one.
    void ShowHeads(std::vector<ARBHEAD> heads);
    /// Moves the cursor to a record without selecting it again.
    void MoveCursorTo(int record);
    /// Asks, then deletes the position under the cursor and its file.
    void DeleteSelected();

private:
    void OnChangedSelectItem(int line) override;
    void OnRButtonUp(UINT flags, CPoint point) override;

    CArbSystemMgr& m_positions;
    int m_lastRecord = -1;
};

/// The legs of the selected position.
class CVQList_ArbDetail : public CVQList_Base {
public:
    CVQList_ArbDetail();
    /// The rows with the state each shows beside its leg's: a leg held over says what stays open and why.
    void ShowRows(std::vector<ARBDETAIL> rows, std::span<const ARBLEG> legs);

private:
    std::string StateOf(const ARBDETAIL& row) const;

    std::unordered_map<std::string, std::string> m_heldOver;  ///< by code, the state of a held-over leg's row
};

/// Working orders, deals or orders of the selected position.
class CVQList_ArbRows : public CVQList_Base {
public:
    enum Kind { WORKING, DEALS, ORDERS };
    explicit CVQList_ArbRows(Kind kind);
};

/// The working orders, with check boxes.
class CVQList_ArbKCD : public CVQList_ArbRows {
public:
    CVQList_ArbKCD();
};
class CVQList_ArbMade : public CVQList_ArbRows {
public:
    CVQList_ArbMade() : CVQList_ArbRows(DEALS) {}
};
class CVQList_ArbOrder : public CVQList_ArbRows {
public:
    CVQList_ArbOrder() : CVQList_ArbRows(ORDERS) {}
};

/// The texts of the side column: by the credit kind first in the working orders and deals, by the side code in the
/// orders.
std::string_view WorkingSideText(const ARBTRADEROW& row);
std::string_view OrderSideText(const ARBTRADEROW& row);
/// "开仓", "平仓" ... of the open/close flag; a blank for any other.
std::string_view OpenCloseText(char flag);
/// The colour of a whole order row, by its side code.
COLORREF SideColor(char side);

}  // namespace tt::trading::indexarbitrage
