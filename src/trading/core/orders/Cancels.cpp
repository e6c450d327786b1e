/*
 * Makes the cancel parameters of stock, futures and option orders by copying the fields of the
 * listed order. The row's type picks the overload. Nothing is checked or looked up here; the
 * account's data joins in the RequestOf overloads of OrderSpecs.cpp.
 */
#include "trading/core/api/OrderParams.h"

namespace tt::trading {

StockCancelParam MakeCancel(const StockOrderRow& order)
{
    // The values go by position, so their order must be that of StockCancelParam's fields.
    // Swapping two of the same type would still compile.
    return {order.cMarket,      order.cBsType,     order.cBsSubType,  order.orderFlags,   order.nOrderDate,
            order.nOrderTime,   order.nOrderQty,   order.nOrderPrice, order.szHolderAcct, order.szCode,
            order.szContractNo, order.szOrderExt8, order.szOrderExt12};
}

FuturesCancelParam MakeCancel(const tagAns_Fun1120& order)
{
    // cCovered and cChaseFlag, which the cancel request also carries, are not set here and keep
    // their defaults.
    return {.cMarket = order.cMarket,
            .cExchangeKind = order.cExchangeKind,
            .cDirection = order.cDirection,
            .cOpenClose = order.cOpenClose,
            .cHedge = order.cHedge,
            .szCode = order.szCode,
            .nOrderQty = order.nOrderQty,
            .nOrderPrice = order.nOrderPrice,
            .szContractNo = order.szContractNo,
            .szOrderExt8 = order.szOrderExt8,
            .szOrderExt12 = order.szOrderExt12,
            .cOrderFlag = order.cOrderFlag};
}

OptionCancelParam MakeCancel(const tagAns_Fun1340& order)
{
    // szOrderGroup is not taken over from the row and keeps its default; UnlessGrouped in
    // OrderSpecs.cpp reads it.
    return {.cMarket = order.cMarket,
            .cDirection = order.cDirection,
            .cOpenClose = order.cOpenClose,
            .cHedge = order.cHedge,
            .cCovered = order.cCovered,
            .cOrderCategory = order.cOrderCategory,
            .cOrderFlag = order.cOrderFlag,
            .szHolderAcct = order.szHolderAcct,
            .szCode = order.szCode,
            .szContractNo = order.szContractNo,
            .szOrderExt8 = order.szOrderExt8,
            .szOrderExt12 = order.szOrderExt12,
            .nOrderPrice = order.nOrderPrice,
            .nOrderQty = order.nOrderQty};
}

}  // namespace tt::trading
