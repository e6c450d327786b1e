/*
 * Turns the one-character codes of option rows into the words that the lists show. The functions
 * are plain lookups without state; an unknown code gives an empty text, or the caller's own text
 * in CallPutText.
 */
#include "trading/tickets/option/ListParts.h"

#include "trading/tickets/common/api/WndBase.h"

namespace tt::trading::option {

std::string_view SideText(char side)
{
    return side == SIDE_BUY ? "买入" : side == SIDE_SELL ? "卖出" : "";
}

std::string_view OpenCloseText(char openClose)
{
    switch (openClose) {
    case OFFSET_OPEN: return "开仓";
    case OFFSET_CLOSE: return "平仓";
    case OFFSET_CLOSE_TODAY: return "平今仓";
    case OFFSET_EXERCISE: return "行权";
    default: return "";
    }
}

std::string_view CoveredText(char covered)
{
    switch (covered) {
    case COVERED_NO: return "非备兑";
    case COVERED_YES: return "备兑";
    case COVERED_CLOSE_FIRST: return "备兑优先平仓";
    default: return "";
    }
}

std::string_view CallPutText(char callPut, std::string_view other)
{
    // `other` is handed back as a view, so its characters must outlive the result.
    return callPut == 'C' ? "认购" : callPut == 'P' ? "认沽" : other;
}

std::string_view PositionKindText(char kind)
{
    switch (kind) {
    case OPTION_POSITION_RIGHT: return "权利仓";
    case OPTION_POSITION_OBLIGATION: return "义务仓";
    case OPTION_POSITION_COVERED: return "备兑仓";
    default: return "";
    }
}

std::string_view OrderSideText(char orderKind, char side)
{
    // On a lock order the side holds a lock code, which must not be read as buy or sell.
    if (orderKind == OPTION_ORDER_KIND_LOCK)
        return side == COVER_LOCK ? "锁定" : side == COVER_UNLOCK ? "解锁" : "";
    return SideText(side);
}

}  // namespace tt::trading::option
