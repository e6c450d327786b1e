#include "quotes/hub/service/files/EtfListFile.h"

#include "base/Files.h"
#include "base/FolderNames.h"
#include "base/Format.h"

#include <memory>
#include <mutex>

namespace tt::quotes {
namespace {

using Lines = std::span<const std::string_view>;

/// The names in the lists' folder. Most ETFs have no list there, and the folder holds much else: a scan of it for
/// each list that is missing cost more than the lists that are read.
std::shared_ptr<FolderNames> ListFolder()
{
    static std::mutex mutex;
    static std::shared_ptr<FolderNames> names;
    const Path folder = DataPath("basedata");
    std::scoped_lock lock(mutex);
    if (!names || names->Folder() != folder)
        names = std::make_shared<FolderNames>(folder);
    return names;
}

std::string_view ValueOf(Lines lines, std::string_view key)
{
    for (const std::string_view line : lines) {
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos && EqualsNoCase(Trim(line.substr(0, equals)), key))
            return Trim(line.substr(equals + 1));
    }
    return {};
}

std::optional<VQETFComponent> ParseComponent(std::string_view line)
{
    // Each of the six fields ends with a bar, so a line that was cut short has fewer pieces than seven.
    const auto fields = Split(line, "|", EmptyPieces::Keep);
    if (fields.size() < 7)
        return std::nullopt;
    const auto number = [&](int field) { return ReplaceAll(Trim(fields[field]), ",", ""); };
    return VQETFComponent{CutText(Trim(fields[0]), 6),
                          Trim(fields[1]),
                          ToInt(number(2)),
                          static_cast<EtfSubstitution>(ToInt(number(3))),
                          ToDouble(number(4)),
                          ToDouble(number(5))};
}

}  // namespace

VQETFCreationRedemptionList ParseEtfList(std::string_view text)
{
    const auto lines = Split(text, "\r\n");
    const auto tag =
        std::ranges::find_if(lines, [](std::string_view line) { return EqualsNoCase(Trim(line), "tagtag"); });
    const auto value = [&](std::string_view key) { return ValueOf({lines.begin(), tag}, key); };
    VQETFCreationRedemptionList list{
        .indexCode = value("Index"),
        .creationCode = value("Fundid1"),
        .publishesIopv = ToInt(value("Publish")) != 0,
        .open = ToInt(value("CreationRedemption")) != 0,
        .tradingDay = ToInt(value("TradingDay")),
        .preTradingDay = ToInt(value("PreTradingDay")),
        .unit = ToInt(value("CreationRedemptionUnit")),
        .maxCashRatio = ToDouble(value("MaxCashRatio")),
        .estimateCashComponent = ToDouble(value("EstimateCashComponent")),
        .cashComponent = ToDouble(value("CashComponent")),
        .navPerUnit = ToDouble(value("NAVperCU")),
        .nav = ToDouble(value("NAV")),
        .components = {},
    };
    const int announced = ToInt(value("Recordnum"));
    for (const std::string_view line :
         Lines(tag, lines.end()) | std::views::drop(1) | std::views::take(std::max(announced, 0))) {
        const auto component = ParseComponent(line);
        if (!component)
            break;
        list.components.push_back(*component);
    }
    list.complete = announced > 0 && std::ssize(list.components) == announced;
    return list;
}

VQETFCreationRedemptionList ReadETFCreationRedemptionList(Code fund, MarketText market)
{
    const std::string name = Format("%.3s%s.ETF", market, fund);
    if (!IsSafeFileName(name))
        return {};
    const auto file = ListFolder()->Find(name);
    if (!file)
        return {};
    const auto bytes = ReadFile(*file);
    return bytes ? ParseEtfList(TextOf(*bytes)) : VQETFCreationRedemptionList();
}

}  // namespace tt::quotes
