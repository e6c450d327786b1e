// Conversions of bars, and the files that keep past days.
#pragma once

#include "base/Bytes.h"
#include "base/Paths.h"
#include "base/Result.h"
#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/quoteengine/Classes.h"
#include "frameworkapi/quoteengine/MarketSettings.h"
#include "frameworkapi/quoteengine/Streams.h"

#include <functional>
#include <map>
#include <mutex>

namespace tt {

/// A bar in raw units to its stored form, and back. `period` is Period::Day or Period::Minute30.
TT_API StoredBar ToStoredBar(const analysisdata& bar, std::uint32_t type, int period);
TT_API analysisdata FromStoredBar(const StoredBar& bar, std::uint32_t type, int period);
/// The day bar of a day-view record.
TT_API StoredBar ToStoredBar(const VQHQHistory_Packet& record);
/// The fewest bytes of a stored bar that hold all that this type of security has.
TT_API int GetKDataItemSizeFromType(std::uint32_t type);
/// Bars cut to `recordSize` bytes each (36 to 108), and back.
TT_API Bytes PackBars(std::span<const StoredBar> bars, int recordSize);
TT_API std::vector<StoredBar> UnpackBars(ByteView bytes, int recordSize);

/// Reads a plan text such as "10派2.5送3转增2配2股(5.80元)".
TT_API DividendPlan GetVQ_fpfa_from_FPFA(std::string_view plan);
/// Adjusts bars, read without it, for the packet's events in its ex-rights mode.
TT_API void VQ_KDataQProcess(Mb1900KDataPacket& packet);
/// Merges the packet's bars (and side records) into those of its period, which must be the same or longer,
/// and returns their new count. Day bars of one date are merged too.
TT_API int TranslateAnalysisDataCyc(Mb1900KDataPacket& packet);
/// How many days before a list's first one give the usual volume that its volume ratio compares with.
inline constexpr int kVolumeRatioDays = 5;
/// The record of the packet's security over the table's dates, from day bars in raw units. Nothing without a bar there.
TT_API std::optional<VQHQHistory_Packet> CalcHistoryHQ(const Mb1900KDataPacket& packet,
                                                       const VQPriceListDateTable& table);

/// The four words that mark the system's backup and day-view files.
inline constexpr std::array<std::uint32_t, 4> kFileIdentity{0x6D725454, 0x4B1C90A7, 0x35E2D86F, 0x0C59B3E1};

/// The content of a ".ddv" file.
struct DayView {
    FixedText<4> market;
    std::int32_t firstDate = 0;
    std::int32_t lastDate = 0;
    std::vector<VQHQHistory_Packet> records;
};

/// The name of a market's day-view file of one day, or of the days from `firstDate` to `lastDate`.
TT_API std::string DayViewFileName(std::string_view flag, int firstDate, int lastDate);
/// Where a server keeps that file, as "..\data\viewdata\sz\sz2026\sz261228.ddv": a market of Level-2 data below
/// "data2", and Hong Kong, which has a connection of its own, behind "hk:". Fetched, it lands in the day-view folder.
TT_API std::string DayViewServerPath(std::string_view flag, int market, int level, int firstDate, int lastDate);

TT_API Bytes PackDayView(const DayView& view);
TT_API std::optional<DayView> UnpackDayView(ByteView bytes);
/// Nothing for a missing or damaged file.
TT_API std::optional<DayView> ReadDayViewData(const Path& file);
/// What the head of a ".ddv" file says, read without its records.
struct DayViewSummary {
    std::string market;
    int firstDate = 0;
    int lastDate = 0;
    int count = 0;
};
/// Nothing for a file whose head is not that of a day-view file, or that counts no record.
TT_API std::optional<DayViewSummary> ReadDayViewSummary(const Path& file);

/// What a write does with a bar or day that is already stored.
enum class StoreMode {
    KeepExisting,
    Replace,
    ReplaceAll,  ///< bars: also drops those that the new ones lack
};

/// The minute periods whose bars have files of their own. The 30-minute bars are always kept; the shorter ones only
/// while the settings give them a count, built ahead from the minutes so that a chart need not merge months of them.
/// Who reads a saved day: a chart, which comes back to it at every refresh, or a pass over many days (a backup, a
/// conversion), which reads each once and so keeps none of them from the readers that come back.
enum class DayReading { Again, Once };

struct StoredMinutePeriod {
    int period;
    const char* folder;
    std::int32_t VQKrvSystemSet_Head::*kept;  ///< 0 keeps all 30-minute bars, but none of a shorter period
};
inline constexpr std::array kStoredMinutePeriods{
    StoredMinutePeriod{Period::Minute30, "min30", &VQKrvSystemSet_Head::minute30BarsKept},
    StoredMinutePeriod{Period::Minute2, "min2", &VQKrvSystemSet_Head::minute2BarsBuilt},
    StoredMinutePeriod{Period::Minute5, "min5", &VQKrvSystemSet_Head::minute5BarsBuilt},
    StoredMinutePeriod{Period::Minute15, "min15", &VQKrvSystemSet_Head::minute15BarsBuilt},
};

/// The folders that GetMDFPath_SaveData() names beside those of the SaveKinds.
inline constexpr int kDayViewFolder = 11, kTeleDataFolder = 12;

/// The bars and saved days of all securities, one file each. Safe on any thread. A file is replaced whole, and a
/// damaged one is kept aside and logged. Markets are named by flag text.
class TT_API HistoryStore {
public:
    static constexpr int kEarliest = 0, kLatest = 99991231;

    /// `limits` says how much is kept, at the moment it is called, from any thread.
    HistoryStore(Path root, std::function<VQKrvSystemSet_Head()> limits);

    /// Folders, created by the first write into them.
    Path GetMDFPath_TSDB(std::string_view market) const;
    Path GetMDFPath_Code(std::string_view market) const { return GetMDFPath_TSDB(market); }
    Path GetMDFPath_Day(std::string_view market) const;
    Path GetMDFPath_Minute30(std::string_view market) const { return GetMDFPath_Minutes(market, Period::Minute30); }
    /// The folder of a period of kStoredMinutePeriods.
    Path GetMDFPath_Minutes(std::string_view market, int period) const;
    /// `folder` is a SaveKind, kDayViewFolder, kTeleDataFolder, or -1 for the one above them.
    Path GetMDFPath_SaveData(std::string_view market, int year, int folder) const;
    /// Where the baskets and own indexes of the signed-in user are kept.
    void SetUserIndexDataPath(Path folder);

    /// Stored bars, oldest first.
    std::vector<StoredBar> ReadVQKData_Day(std::string_view code, std::string_view market) const;
    std::vector<StoredBar> ReadVQKData_Minute30(std::string_view code, std::string_view market) const;
    /// Stored bars of any period that KeepsBarsOf().
    std::vector<StoredBar> ReadVQKData(std::string_view code, std::string_view market, int period) const;
    /// Day and 30-minute bars always, a shorter period while the settings give it a count.
    bool KeepsBarsOf(int period) const;
    /// Merges bars of a period that KeepsBarsOf() into the stored ones by date and time.
    Status _PutMb1900KData(std::string_view code, std::string_view market, int period, std::span<const StoredBar> bars,
                           StoreMode mode = StoreMode::Replace);
    /// Deletes the bars from one date to another, both included.
    Status DeleteVQKData_Day(std::string_view code, std::string_view market, int from = kEarliest, int to = kLatest);
    Status DeleteVQKData_Minute30(std::string_view code, std::string_view market, int from = kEarliest,
                                  int to = kLatest);
    /// Also of a period that is no longer kept.
    Status DeleteVQKData(std::string_view code, std::string_view market, int period, int from = kEarliest,
                         int to = kLatest);
    /// The dates that have bars of the period, oldest first.
    std::vector<std::int32_t> GetKData_DateTable(std::string_view code, std::string_view market, int period) const;

    /// A saved day; nothing when there is none.
    std::optional<PackedStream> ReadVQSaveData(std::string_view code, std::string_view market, SaveKind kind, int date,
                                               DayReading reading = DayReading::Again) const;
    /// Stores a saved day, after checking it.
    Status SaveVQSaveData(std::string_view code, std::string_view market, SaveKind kind, int date, ByteView saved,
                          StoreMode mode = StoreMode::Replace);
    /// Returns how many days went.
    int DeleteVQSaveData(std::string_view code, std::string_view market, SaveKind kind, int from = kEarliest,
                         int to = kLatest);
    /// The dates of the saved days, oldest first.
    std::vector<std::int32_t> GetVQSaveData_DateTable(std::string_view code, std::string_view market,
                                                      SaveKind kind) const;
    /// The file of one day in a folder of saved days.
    static Path SavedDayFile(const Path& folder, int date);
    /// How many days of the kind are kept.
    int GetMaxSaveDateItems(SaveKind kind) const;

    /// Stores the list of one market that `table` holds, under the table's dates.
    Status WriteHistoryHQ(const VQPriceListDateTable& table, int market, std::string_view flag);

protected:
    /// The dates on which any security of the market has a day bar.
    std::vector<std::int32_t> StoredTradingDates(std::string_view market) const;
    Path BarFile(std::string_view code, std::string_view market, int period) const;
    Path DayViewFile(std::string_view market, int firstDate, int lastDate) const;
    /// Whether that file is stored, found with a look at the year's folder for the markets that have none.
    bool HasDayView(std::string_view market, int firstDate, int lastDate) const;
    /// The folder of a security's saved days of a kind; see SavedDayFile().
    Path SaveFolder(std::string_view code, std::string_view market, SaveKind kind) const;

private:
    Status DeleteBars(const Path& file, int from, int to);
    Status NoteTradingDates(std::string_view market, std::span<const StoredBar> bars);

    Path m_root;
    std::function<VQKrvSystemSet_Head()> m_limits;
    /// Held through each read-merge-write. Readers need none: they see the old file or the new one.
    std::mutex m_writeMutex;
    mutable std::mutex m_stateMutex;
    Path m_userFolder;
    mutable std::map<std::string, std::vector<std::int32_t>> m_tradingDates;
};

}  // namespace tt
