// Reports, dividends, holders and the names of their items.

#include "base/Format.h"
#include "quotes/hub/api/CompanyData.h"
#include "quotes/hub/api/QuoteFieldNames.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/service/commands/Commands.h"
#include "quotes/hub/service/files/EtfListFile.h"

namespace tt::quotes {
namespace {

constexpr int kMostReports = 360;

std::vector<BaseData_BB> NewestReports(std::vector<BaseData_BB> reports, int maximum)
{
    return Newest(std::move(reports), maximum > 0 ? std::min(maximum, kMostReports) : kMostReports);
}

/// Whether a field is one of seven that differ by their N-day period, which is then the last digit of its id.
bool HasDayPeriod(int id)
{
    const int first = id - id % 10;
    const bool inFamily = (first >= Field::DaysChange && first <= Field::DaysVolumeRatio) ||
                          first == Field::DaysStrength || (first >= Field::PastHigh && first <= Field::PastFallingDays);
    return inFamily && id % 10 < kDayPeriodCount;
}

/// Gives the engine the chart module's quote fields, unless it has them.
void InitilizeHQDefine()
{
    if (!Engine().GetVQBaseDataFieldDefine(BaseLibrary::Quote).empty())
        return;
    const DayPeriods periods = GetDayPeriods().value_or(kDefaultDayPeriods);
    auto fields = GetPriceFieldTable(0);
    std::erase_if(fields, [](const BaseDataFieldDefine& field) { return field.id == 0 || field.name.empty(); });
    for (BaseDataFieldDefine& field : fields) {
        // Formats -1 to 4 are numbers of decimals; the others are letters.
        field.kind = field.format < -1 || field.format > 4 ? static_cast<char>(field.format) : 'N';
        field.grade = static_cast<std::uint8_t>(field.group);
        if (HasDayPeriod(field.id))
            field.name = Format("%d%s", periods[field.id % 10], field.name);
    }
    Engine().SetVQBaseDataFieldDefine(std::move(fields), GetFieldGroupTable(0));
}

std::string ItemText(const BaseItemSource& source, int item, bool shortForm)
{
    if (const auto* report = std::get_if<const BaseData_BB*>(&source))
        return *report ? GetVQBaseDataItem(**report, item, shortForm) : "";
    return std::visit([&](const auto* record) { return record ? GetVQBaseDataItem(*record, item) : ""; }, source);
}

void TakeUpBaseData(int market, BaseDataKind kind)
{
    // The engine reads all other files whenever it is asked.
    if (kind == BaseDataKind::Summaries || kind == BaseDataKind::Warrants)
        Engine().ReadBaseData(market);
    ++DataService().Counters().updates;
}

}  // namespace

void AddCompanyCommands(CommandTable& commands)
{
    commands.insert({
        GetBaseDataDates.Serve([](MarketText market) { return Engine().GetBaseDataDate(market); }),
        ReadBaseReports.Serve([](Code code, MarketText market, int maximum) {
            return NewestReports(Engine().ReadBaseData_All(code, market), maximum);
        }),
        ReadCompanyReports.Serve([](std::string_view company, int maximum) {
            return NewestReports(Engine().ReadBaseData_All(company), maximum);
        }),
        ReadDividends.Serve([](Code code, MarketText market, int maximum) {
            return Newest(Engine().ReadBaseData_FPFA(code, market), maximum);
        }),
        ReadTop10Holders.Serve([](Code code, MarketText market, int maximum) {
            return Newest(Engine().ReadBaseData_10Holder(code, market), maximum);
        }),
        ReadFundValues.Serve([](Code code, MarketText market) { return Engine().ReadBaseData_JJJZ(code, market); }),
        GetDividendTable.Serve(
            [](int market) { return Engine().GetBaseData_FPFA(Engine().GetExchangeFileFlag(market)); }),
        GetFormerNames.Serve(
            [](int market) { return Engine().GetHBD_MCBGDataPacket(Engine().GetExchangeFileFlag(market)); }),
        GetCompanyCode.Serve([](Code code, MarketText market) { return Engine().GetCompanyCode(code, market); }),
        GetCompanyFileNames.Serve([](Code code, MarketText market) {
            return CompanyFileNames{Engine().ReportFileName(code, market), Engine().HolderFileName(code, market),
                                    Engine().DividendFileName(code, market)};
        }),
        GetCompany.Serve([](Code code, MarketText market) { return Engine().GetBaseData_Company(code, market); }),
        GetCompanyByCode.Serve(
            [](std::string_view company) { return Engine().GetBaseData_Company_CompanyCode(company); }),
        ReadCompanyHistory.Serve([](std::string_view company) { return Engine().ReadBase_CompanyHistory(company); }),
        GetBaseFieldDefines.Serve([](int library) {
            InitilizeHQDefine();
            return Engine().GetVQBaseDataFieldDefine(library);
        }),
        GetBaseGradeDefines.Serve([](int library) {
            InitilizeHQDefine();
            return Engine().GetVQBaseDataGradeDefine(library);
        }),
        GetBaseItem.Serve(ItemText),
        LoadBaseData.Serve(TakeUpBaseData),
        ReadEtfList.Serve(ReadETFCreationRedemptionList),
    });
}

}  // namespace tt::quotes
