#pragma once

#include "base/Clock.h"
#include "base/Files.h"
#include "base/IniFile.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/Plugin.h"
#include "quotes/hub/api/ClassServices.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/service/DataService.h"
#include "support/ui/UiTest.h"

#include <gmock/gmock.h>

namespace tt::quotes {

/// Stands in for another plug-in.
struct FakeResource : CVQResource {
    CommandValue ResourceData(const ResourceCommand& command) override
    {
        const auto handler = commands.find(command.id);
        return handler != commands.end() ? handler->second(command) : 0;
    }
    CommandTable commands;
};

/// The service alone, with a few securities listed on a Friday.
class ServiceTest : public test::UiTest {
protected:
    static constexpr int kToday = 20240315;

    ServiceTest()
    {
        Clock::Freeze({kToday, 100000});
        Set("UserDef", "Markets", "SZ2;SH1;CF1;HK1;");
        Start();
        List(Market::SZ, {{"000001", "平安银行"}, {"000002", "万科A"}, {"000004", "国农科技"}});
        List(Market::SH, {{"999999", "上证指数"}, {"600000", "浦发银行"}});
    }
    ~ServiceTest() override { ReleaseResources(); }

    static void Set(std::string_view section, std::string_view key, std::string_view value)
    {
        ASSERT_TRUE(IniFile::Update(DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_INI)), section, key, value));
    }

    /// Ends the service if it runs, and starts it on the same data root.
    static bool Start()
    {
        ReleaseResources();
        RegistVQExtResource({100, std::string(kDataService), "", RuntimeClassOf<CROZUVUver>()});
        return StartResources().empty();
    }

    static CommandTable& Fake(std::string_view name)
    {
        return static_cast<FakeResource*>(
                   RegistVQExtResource({1002, std::string(name), "", RuntimeClassOf<FakeResource>()}))
            ->commands;
    }

    /// Lists codes and names, each closed at 10 yuan the day before.
    static void List(int market, const std::vector<std::pair<std::string, std::string>>& securities, int date = kToday)
    {
        std::vector<VQStockCode_Receive> codes(securities.size());
        for (std::size_t row = 0; const auto& [code, name] : securities) {
            codes[row].code = code;
            codes[row].name = name;
            codes[row++].previousClose = ScaledPrice(10);
        }
        Engine()._CreateVQDynDataFromVQCode(market, date, codes);
    }

    static StockPosition Position(Code code, MarketText market = "SZ")
    {
        return FillQuoteByCode(code, market, nullptr);
    }

    /// Trades ten lots, a minute after the last time.
    static void Trade(Code code, double price, MarketText market = "SZ")
    {
        const StockPosition position = Position(code, market);
        KrvDynamicData_Packet record = Engine().GetDynRecord(position).value();
        record.date = kToday;
        record.time = std::max(record.time, TimeToSeconds(93000)) + 60;
        record.last = ScaledPrice(price);
        record.open = record.open ? record.open : record.last;
        record.high = std::max(record.high, record.last);
        record.low = record.low ? std::min(record.low, record.last) : record.last;
        record.volume += 1000;
        record.amount += std::llround(1000 * price);
        Engine().OnProcessorKrvDynamicData(position, record);
        BumpUpdateCount();
    }

    /// Stores day bars from Monday, 4 March, on; each reaches a yuan above and below its close.
    static void StoreDays(Code code, const std::vector<double>& closes, MarketText market = "SZ")
    {
        std::vector<StoredBar> bars;
        for (int date = 20240304; const double close : closes) {
            const analysisdata bar{.date = date,
                                   .open = close,
                                   .high = close + 1,
                                   .low = close - 1,
                                   .close = close,
                                   .volume = 10000,
                                   .amount = 10000 * close};
            bars.push_back(ToStoredBar(bar, GetStockType(code, market), Period::Day));
            date = AddDays(date, DayOfWeek(date) == 5 ? 3 : 1);
        }
        ASSERT_TRUE(Engine()._PutMb1900KData(code, market, Period::Day, bars));
    }

    static void WriteFile(std::string_view stored, ByteView content)
    {
        ASSERT_TRUE(ReplaceFile(DataPath(stored), content));
    }
};

/// One field of every record.
template <class Records, class Field>
auto Column(const Records& records, Field field)
{
    std::vector<std::decay_t<decltype(std::invoke(field, *records.begin()))>> values;
    for (const auto& record : records)
        values.push_back(std::invoke(field, record));
    return values;
}

}  // namespace tt::quotes
