// Opening, clearing, reloading and exporting the markets' days.

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/IniFile.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/quoteengine/Codecs.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/ClassServices.h"
#include "quotes/hub/api/Upkeep.h"
#include "quotes/hub/feed/Notices.h"
#include "quotes/hub/service/MarketFiles.h"
#include "quotes/hub/service/commands/Commands.h"

namespace tt::quotes {
namespace {

/// How a dump of a Level-2 server stream begins; the packed code table follows.
struct Level2DumpHead {
    // Gives the offset at which the code table's length is added to find the stream. dataLength
    // covers the table and the stream together, but not the head.
    std::uint32_t headLength = 0;
    std::uint32_t reserved[3] = {};
    std::int32_t market = 0;
    std::uint32_t dataLength = 0;
    std::uint32_t codeTableLength = 0;
};
// The head is read from the file as raw bytes, so its layout must not shift: 4 + 12 bytes before
// the market, then three fields of 4, make 28.
static_assert(sizeof(Level2DumpHead) == 28 && offsetof(Level2DumpHead, market) == 16);

// Called after code tables have changed. The update counter goes up last, when the tree and the
// stock records have been renewed.
void AnnounceNewCodeTables()
{
    RebuildSystemTree();
    ResetStockRecords();
    ++DataService().Counters().updates;
}

bool LoadMarket(MarketText text)
{
    // At most three characters count, in either case, so "sh" and "SH" find the same market.
    const int market = Engine().FindMarket(ToUpper(CutText(text, 3)));
    // Having nothing to open here counts as success, both for an unknown market and for this one
    // market when the data come over the LAN.
    if (!IsMarket(market) || (market == Market::HK && DataService().Setup().lanReceive))
        return true;
    // The market is marked as in use before the test for an existing head, and the mark stays even
    // if opening fails. A market that already has its head is not opened again.
    Engine().SetMarketInUse(market, true);
    if (Engine().GetDynDataHead(market))
        return true;
    if (market == Market::SL)
        Engine().SetDataLevel(market, 1);
    const Status opened = OpenMarket(market);
    // The reason is shown after success and failure alike; the code tables are announced only
    // after success.
    SetSystemMessage(opened.Reason());
    if (opened)
        AnnounceNewCodeTables();
    return static_cast<bool>(opened);
}

void ClearMarket(MarketText flag)
{
    const int market = Engine().FindMarket(flag);
    if (!IsMarket(market))
        return;
    {
        // Clearing and resetting the stamp share one lock, so whoever takes the lock never finds
        // cleared data with the old stamp. The block ends before the reload request below, which
        // therefore goes out without this lock.
        const auto lock = Engine().Lock();
        Engine().ClearVQDynData(market);
        if (const auto head = Engine().ChangeDynDataHead(market))
            head->tableStamp = -1;
    }
    ++DataService().Counters().updates;
    GetResourceData(kDataService, DATA_RELOAD_MARKETS, MarketBit(market));
}

bool WriteMarketsInUse()
{
    // One failed write does not stop the others; it only turns the final result to false.
    bool written = true;
    for (int market = 0; market < kMarketCount; ++market) {
        if (Engine().MarketSet(market).inUse && !WriteMarket(market))
            written = false;
    }
    return written;
}

bool ReloadIfStoredDiffers(int market)
{
    const auto working = CopyDynHead(market);
    // The stored head wins when its date is later, or when the date is equal and the count
    // differs. Working 20240510 with 5000 stocks against stored 20240510 with 5100 reloads; a
    // stored 20240509 does not, nor does a working date of 0.
    const auto stored = Engine().ReadStoredHead(market);
    // An older file is only this program's own, not yet saved over.
    if (!working || !stored || !working->date || stored->date < working->date ||
        (stored->date == working->date && stored->count == working->count))
        return false;
    Engine().OpenMb1900RTFile(market);
    if (DataService().Setup().mode != DataMode::MemoryService) {
        const int now = Clock::TimeOfDay();
        ShowSystemMessageInfo(Format("%d:%02d:%02d 重新加载%s行情数据:\n\n 日期: %d -> %d\n 个数: %d - >%d",
                                     HourOf(now), MinuteOf(now), SecondOf(now), Engine().GetExchangeFileFlag(market),
                                     working->date, stored->date, working->count, stored->count));
    }
    if (market == Market::HK)
        GetResourceData(kHongKongModule, HKCHART_SET_DATA_KINDS, MarketBit(market));
    return true;
}

void CheckDynData_Update()
{
    // Nothing is compared while data come over the LAN or while the relay does the upkeep.
    const ServiceSetup& setup = DataService().Setup();
    if (setup.lanReceive || DataService().Counters().relayUpkeep)
        return;
    // Gathers one bit for each reloaded market, so that the follow-up work below is done once for
    // the whole round.
    std::uint32_t reloaded = 0;
    for (int market = 0; market < kMarketCount; ++market) {
        if (market != Market::SL && market != Market::MI && Engine().MarketSet(market).inUse &&
            ReloadIfStoredDiffers(market))
            reloaded |= MarketBit(market);
    }
    // The HZ code table is built from index classes, so it is renewed when one of these three
    // markets was reloaded, and before the announcement.
    if (reloaded & (MarketBit(Market::SZ) | MarketBit(Market::SH) | MarketBit(Market::PT)) && !setup.hongKongEdition)
        Engine().SetVQIndexStockCodeRecordTable(Market::HZ, GetIndexClasses(Market::HZ));
    if (reloaded)
        AnnounceNewCodeTables();
}

bool ReplayStream(int market, ByteView stream)
{
    // Up to three bytes may pad the end.
    while (stream.size() > 3) {
        // The engine answers with the number of bytes it used. From 103 bytes, a step of 100
        // leaves 3 and ends the replay successfully. An answer of 0 or less stops it, since the
        // loop could not advance; what was replayed before stays in place.
        const int used = Engine().OnProcessorLevel2ServerData(market, stream);
        if (used <= 0)
            return false;
        stream = stream.subspan(used);
    }
    return true;
}

bool RecoverFromDump(const Path& file)
{
    const auto bytes = ReadFile(file);
    if (!bytes)
        return false;
    ByteReader in(*bytes);
    const auto head = in.Read<Level2DumpHead>();
    const ByteView packedTable = in.ReadBytes(head.codeTableLength);
    // With a head of 28, a table of 1000 and a dataLength of 5000, the stream starts at 1028 and
    // the file must be exactly 5028 bytes long. The reader's state is tested once, after both
    // reads and the seek.
    in.Seek(std::size_t{head.headLength} + head.codeTableLength);
    if (!in.Ok() || !IsMarket(head.market) || bytes->size() != std::size_t{head.headLength} + head.dataLength)
        return false;
    // Tested before anything is changed, so a refused dump leaves the working day as it was.
    if (Engine().GetDataLevel(head.market) == 0) {
        const std::string format = GetVFCLanguageString(TextGroup::Service, "现行“%s”动态行情数据不是L2格式!");
        VQMessageBox(GetVQMainFrame(), Format(format, Engine().GetExchangeName(head.market)), "信息", MB_ICONERROR);
        return false;
    }
    // Unpacked before the engine is touched, for the same reason: a table that cannot be unpacked
    // changes nothing.
    const auto table = DecompressLevel2CodeTable(packedTable);
    if (!table)
        return false;
    Engine().ApplyCodeTable(head.market, *table);
    Engine().SetClearDataFlag(head.market, false);
    const bool whole = ReplayStream(head.market, in.Rest());
    // Announced even when the replay broke off, because the new code table is already in force by
    // then.
    AnnounceNewCodeTables();
    return whole;
}

SqlExport OnSaveDynDataToSQL(bool onlyCheck, bool confirm, std::string& report)
{
    constexpr std::uint32_t kStoreCommand = 100, kWholeDay = 3;
    // Shared by all calls, so that one export runs at a time.
    static std::atomic<bool> running = false;

    const IniFile settings = GetSettingsFile();
    const std::string store = settings.GetText("KRVDATASQL", "DBDataResource");
    if (!GetResourceClass(store))
        return SqlExport::NoStore;
    if (onlyCheck)
        return SqlExport::Available;
    // Spares the user the question when an export is already under way. It does not claim the
    // flag; the exchange further down does.
    if (running)
        return SqlExport::Busy;
    if (confirm && VQMessageBox(GetVQMainFrame(), "确信现在将数据导入数据库中吗?(Y/N)", "确认",
                                MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return SqlExport::Declined;
    // Another call may have started while the question was open. The exchange tests and sets in
    // one step, so just one of two callers goes on.
    if (running.exchange(true))
        return SqlExport::Busy;
    report = "开始将数据导入数据库...";
    const auto answer = GetResourceData(store, kStoreCommand, kWholeDay, confirm, &Engine()).As<SqlExport>();
    // Cleared before the answer is sorted out, so each of the outcomes below leaves the way free
    // for the next export.
    running = false;
    switch (answer) {
    case SqlExport::Done: report = "已将数据导入数据库!"; return answer;
    case SqlExport::NoConnection: report = "连接数据库失败，导入失败!"; return answer;
    // Any answer other than the two above reaches the caller as Interrupted.
    default: report = "将数据导入数据库的操作被中断!"; return SqlExport::Interrupted;
    }
}

/// Makes a menu item do what a command does.
void AddMenuItem(CommandTable& commands, DataMenu item, DataCommandId sameAs)
{
    // Copies the entry, so the command must already be in the table, and replacing it later would
    // not change the menu item.
    commands[static_cast<std::uint32_t>(item)] = commands.at(sameAs);
}

}  // namespace

void AddUpkeepCommands(CommandTable& commands)
{
    commands.insert({
        LoadSpecialDynData.Serve(LoadMarket),
        ClearDynData.Serve(ClearMarket),
        SaveDynData.Serve([] { DataService().SaveDynData(); }),
        WriteAllMarkets.Serve(WriteMarketsInUse),
        CheckDynDataUpdate.Serve(CheckDynData_Update),
        RecoverLevel2DynData.Serve(RecoverFromDump),
        SaveDynDataToSql.Serve(OnSaveDynDataToSQL),
        ShowTransferView.Serve([] { ActiveVQView(kDataTeleViewId); }),
    });
    AddMenuItem(commands, DataMenu::TransferView, DATA_SHOW_TRANSFER_VIEW);
    AddMenuItem(commands, DataMenu::SaveDynData, DATA_SAVE_DYN);
}

}  // namespace tt::quotes
