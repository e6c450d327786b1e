/*
 * Asks a connection for the reference files of the markets it serves. Most requests go through
 * Fetch, which places the name in the server's basedata folder and can hand over a callback that
 * reloads the data once the file is stored. Class files are mirrored against the list in the
 * server's settings instead: local files it does not name are deleted, and those whose version
 * differs are fetched.
 */
#include "quotes/hub/feed/client/BaseDataFiles.h"

#include "base/Files.h"
#include "base/Log.h"
#include "quotes/hub/api/ClassServices.h"
#include "quotes/hub/api/CompanyData.h"
#include "quotes/hub/api/HongKongTables.h"
#include "quotes/hub/feed/client/HQClient.h"
#include "quotes/hub/feed/client/PartialFile.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {

using namespace feed;

namespace {

constexpr std::string_view kClassFile = ".syc", kHongKongClassFile = ".syh";

void Fetch(HQClient& client, std::string_view name, std::function<void()> onStored = {})
{
    // When the local copy is current, the answer carries no data and onStored does not run.
    client.Files().RequestFile(TELEPACKET_FILE_WHOLE, {}, Format("..\\basedata\\%s", name), true, std::move(onStored));
}

/// Makes the local class files with this extension those of the server's list.
void MirrorClassFiles(HQClient& client, std::span<const SystemSettings::ClassFile> listed, std::string_view extension)
{
    const Path folder = Engine().GetMDFPath_BaseData();
    for (const Path& file : ListFiles(folder, extension)) {
        const auto isIt = [&](const SystemSettings::ClassFile& entry) {
            return EqualsNoCase(entry.name, PathText(file.filename()));
        };
        if (const Status removed = std::ranges::any_of(listed, isIt) ? Status() : RemoveFile(file); !removed)
            LogWarning("%s", removed.Reason());
    }
    for (const SystemSettings::ClassFile& entry : listed) {
        // An entry with the other extension is left to the other call of this function.
        if (!IsSafeFileName(entry.name) || !EndsWithNoCase(entry.name, extension))
            continue;
        const FileVersion offered{static_cast<int>(entry.date), static_cast<int>(entry.time),
                                  static_cast<int>(entry.size)};
        // Any difference counts, so a server file with an older date also replaces a newer local
        // one.
        if (GetFileVersion(ResolvePath(folder, entry.name).value_or(Path())) != offered)
            Fetch(client, entry.name, ReloadSystemClasses);
    }
}

}  // namespace

void RequestBaseDataFiles(HQClient& client, const SystemSettings& settings)
{
    const auto serves = [&](int market) { return client.ServesMarketMask(MarketBit(market)); };
    for (const int market : {Market::SZ, Market::SH, Market::HK}) {
        // The callback captures the market by value, because it runs after the loop variable is
        // gone.
        if (serves(market))
            Fetch(client, CVQTradeData::SummaryFileName(Engine().GetExchangeFileFlag(market)),
                  [market] { LoadBaseData(market, BaseDataKind::Summaries); });
    }
    if (serves(Market::HK)) {
        Fetch(client, "HKBroker.dbf", LoadBrokerTable);
        Fetch(client, "Hkflzs.syh", ReloadSystemClasses);
        Fetch(client, "Hkcfzs.syh", ReloadSystemClasses);
        client.Extras().RequestHKMarketTable();
    }
    if (serves(Market::HK) || serves(Market::SH))
        Fetch(client, "AHList.ini");
    // This one lies outside basedata, so it cannot go through Fetch.
    if (serves(Market::SP))
        client.Files().RequestFile(TELEPACKET_FILE_WHOLE, {}, "..\\vqconfig\\sse_set.dbf");

    // Mirroring an empty list would delete every local class file, since none of them would be
    // listed.
    if (settings.classFiles.empty())
        return;
    if (serves(Market::HK))
        MirrorClassFiles(client, settings.classFiles, kHongKongClassFile);
    // Shenzhen and Shanghai share one extension, so one pass covers both.
    if (serves(Market::SZ) || serves(Market::SH))
        MirrorClassFiles(client, settings.classFiles, kClassFile);
}

void RequestReportFile(HQClient& client, const SecurityKey& stock)
{
    Fetch(client, Engine().ReportFileName(stock.code, stock.market));
}

}  // namespace tt::quotes
