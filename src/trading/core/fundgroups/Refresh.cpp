#include "trading/core/fundgroups/Refresh.h"

#include "trading/core/api/TradeValues.h"

namespace tt::trading::fundgroups {
namespace {

constexpr double kTiny = 0.000001;

}  // namespace

void ApplyLevel2(struFundGroups& record, const KrvDynamicData_Packet& level2)
{
    record.iopv = PriceFromInt(level2.extension[Extension::Iopv]);
    record.last = PriceFromInt(level2.last);
    record.previousClose = PriceFromInt(level2.previousClose);
    if (record.iopv > 0)
        record.premiumRate = (record.last - record.iopv) / record.iopv;
    record.change = record.last - record.previousClose;
    // Without a previous close there is no ratio to show, only an infinite one.
    if (record.previousClose <= 0)
        record.changeRatio = 0;
    else if (record.change > kTiny || record.change < -kTiny)
        record.changeRatio = record.change / record.previousClose;
    record.volume = level2.volume;
}

}  // namespace tt::trading::fundgroups
