// The exchanges' ETF creation lists as the quote service reads them from "basedata\*.ETF", and the detail text that
// the ETF list window makes of one.

#include "base/Files.h"
#include "driver/Fuzz.h"
#include "quotes/hub/service/files/EtfListFile.h"

namespace tt::fuzz {

std::vector<Bytes> Seeds()
{
    const std::string_view list =
        "[INFO]\r\nFundid1=510301\r\nIndex=000300\r\nCreationRedemptionUnit=900000\r\n"
        "MaxCashRatio=0.40000\r\nPublish=1\r\nCreationRedemption=1\r\nRecordnum=2\r\n"
        "TradingDay=20260302\r\nPreTradingDay=20260227\r\nEstimateCashComponent=-1234.56\r\n"
        "NAVperCU=3,456,789.12\r\nNAV=3.841\r\nTAGTAG\r\n"
        "600000|浦发银行|1,200|1|0.10000|0.00|\r\n000001|平安银行|900|2|0.10000|12,345.67|\r\n"
        "ENDENDEND\r\n";
    return {ToBytes(BytesOfAll(list))};
}

void Run(ByteView input)
{
    const quotes::VQETFCreationRedemptionList list = quotes::ParseEtfList(TextOf(input));
    if (list.complete && list.components.empty())
        std::abort();
    // The same bytes as the file of a fund, read as the service reads it.
    if (!ReplaceFile(DataPath("basedata\\SH510300.ETF"), input, Durability::Unsynced))
        std::abort();
    static_cast<void>(quotes::ReadETFCreationRedemptionList("510300", "SH"));
}

}  // namespace tt::fuzz
