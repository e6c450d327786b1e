#pragma once

// "逐笔成交": every single trade of a security's day, with the big and small orders summed above them.

#include "charts/analysis/api/BoardSettings.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/quoteengine/DynamicData.h"
#include "frameworkapi/quoteengine/Quote.h"
#include "quotes/hub/api/Requests.h"

#include <array>
#include <span>
#include <vector>

namespace tt::charts {

#pragma pack(push, 1)
/// How the list of single trades looks and counts; the analysis view owns and saves it.
struct VQStepListSet {
    enum Mode : std::int32_t { ByVolume = 0, ByAmount = 1 };

    std::uint8_t lockWidth = 0;
    std::uint8_t lockHeight = 0;
    std::uint8_t showStatistics = 0;
    std::uint8_t reserved = 0;
    std::int32_t lockedWidth = 0;
    std::int32_t lockedHeight = 0;
    std::int32_t mode = ByVolume;        ///< any other value counts nothing
    std::int32_t volumeThreshold = 100;  ///< hundreds of shares
    std::int32_t amountThreshold = 50;   ///< ten thousands
};
#pragma pack(pop)
static_assert(sizeof(VQStepListSet) == 24 && offsetof(VQStepListSet, mode) == 12);

/// A single trade, as against the notes between them.
TT_API bool IsStepTrade(const VQStepData_Packet& step);

/// The day's single trades split into big and small buys and sells, in lots.
struct StepStatistics {
    enum Kind { BigBuy, BigSell, SmallBuy, SmallSell };

    std::array<std::uint64_t, 4> sums{};
    std::array<std::int32_t, 4> counts{};

    bool operator==(const StepStatistics&) const = default;
};

/// What makes a trade big. Thresholds below 1 are replaced, as the settings are.
struct StepStatRule {
    std::int32_t mode = VQStepListSet::ByVolume;
    std::int32_t volumeThreshold = 100;
    std::int32_t amountThreshold = 10;
    int lotSize = 1;

    bool operator==(const StepStatRule&) const = default;
};

/// The rule of the settings, after correcting thresholds below 1 in them.
TT_API StepStatRule StepStatRuleOf(VQStepListSet& set, const stock_hq& quote);
/// Counts one more step; steps that are no trade, or have no side, count nothing.
TT_API void AddStepStat(StepStatistics& statistics, const VQStepData_Packet& step, const StepStatRule& rule);
/// The statistics of all of them.
TT_API StepStatistics CalcStepStat(std::span<const VQStepData_Packet> steps, const StepStatRule& rule);

/// The texts of the cells. A time word with a number above its seconds shows the number.
TT_API std::string StepTimeText(std::uint32_t timeWord);
/// Hong Kong securities other than funds show their prices and volumes shorter.
TT_API bool UsesHongKongSteps(const stock_hq& quote);
TT_API std::string StepPriceText(std::int32_t price, const stock_hq& quote);
TT_API std::string StepVolumeText(std::uint32_t volume, const stock_hq& quote);
/// The sum and the count of a row of the statistics.
TT_API std::string StepStatSumText(std::uint64_t sum);
TT_API std::string StepStatCountText(std::int32_t count);

/// The rows that follow the trades of a list. Trades are numbered from 0 and notes are skipped.
class TT_API StepTrades {
public:
    /// Takes the steps after those seen; starts again when `fresh`.
    void Update(std::span<const VQStepData_Packet> steps, bool fresh);
    int Count() const { return static_cast<int>(m_rows.size()); }
    /// The row of a trade, or -1.
    int RowOf(int trade) const;
    /// The number of trades before a row.
    int TradesBefore(int row) const;

private:
    std::vector<int> m_rows;
    std::size_t m_seen = 0;
};

/// The rows to mark for the trades `first` to `last`, within `rowCount` rows.
struct MarkedSteps {
    int first = 0;
    int last = -1;
};
TT_API MarkedSteps MarkedStepRows(const StepTrades& trades, int first, int last, int rowCount);

/// "逐笔成交". The quote and the settings stay the caller's.
class TT_API CVQWndStepList : public CVQSelectList {
public:
    enum Command : UINT {
        kCopy = 32660,
        kShowStatistics,
        kLockHeight,
        kLockWidth,
        kProperties = 32669,
        kRefreshData,
    };

    CVQWndStepList();
    ~CVQWndStepList() override;

    /// Keeps the column state in the caller's arrays of 16, which then save it.
    void SetHeadWidthExt(std::int32_t* widths, std::uint8_t* hidden);
    void SetSetInfo(const VQPRICE_PANCOLOR* color, const FieldColors* fieldColors);
    void SetStockHQ(stock_hq* quote) { m_quote = quote; }
    void SetStepListSet(VQStepListSet* set) { m_set = set ? set : &m_ownSet; }
    void SetToHistoryPan(bool history) { m_history = history; }
    /// Shows the trades of that day, yyyymmdd; today's and dates before 1990 follow the live trades.
    void SetHistoryDate(int date);
    /// Loads what is new.
    void SetStepData();
    /// Counts anew, after the settings changed.
    void CalcStat();
    /// Marks the rows of the trades `first` to `last`, numbered from 0.
    void MarkStepListData(int first, int last);
    /// Ends the request for trades.
    void CloseTeleChannel() { quotes::ReleaseRequest(m_request); }

    const StepStatistics& Statistics() const { return m_statistics; }
    std::span<const VQStepData_Packet> Steps() const { return m_steps; }
    MarkedSteps Marked() const { return m_marked; }

    int OnCreate() override;
    void OnDestroy() override;
    void OnShowWindow(bool shown) override;
    void TimerReflash() override;
    void OnSetVQWndDockSize() override;
    /// Docked, as wide as its shown columns.
    CSize GetLeastSize() override;
    void OnBeforeSaveRegistSaveData() override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;

protected:
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    void OnChangedSelectItem(int line) override;

private:
    static constexpr int kColumnSlots = 16;
    /// The last security: -1 loads and asks anew, -2 loads without asking.
    static constexpr StockPosition kAskAgain = -1, kReadAgain = -2;

    void LoadHistoryDay();
    void LoadToday();
    void ReadTodaySteps(bool sameSecurity);
    void Count(bool fresh);
    void ShowSteps();
    void RefreshData();
    void DrawStatistics(CDC& dc, CRect& rect);
    std::string StatisticsTitle() const;
    COLORREF RiseColor(int change) const;

    std::array<std::int32_t, kColumnSlots> m_widths{30, 54, 54, 48, 18, 18, 18, 54, 54};
    std::array<std::uint8_t, kColumnSlots> m_hidden{0, 0, 0, 0, 1, 1, 1, 1, 1};
    std::int32_t* m_outsideWidths = nullptr;
    std::uint8_t* m_outsideHidden = nullptr;

    std::vector<VQStepData_Packet> m_steps;
    stock_hq* m_quote = nullptr;
    VQStepListSet m_ownSet;
    VQStepListSet* m_set = &m_ownSet;
    const VQPRICE_PANCOLOR* m_color = nullptr;
    const FieldColors* m_fieldColors = nullptr;

    quotes::RequestId m_request = quotes::kNoRequest;
    StockPosition m_lastPosition = kAskAgain;
    std::int64_t m_lastReload = -1'000'000;
    bool m_reloadDue = false;  ///< a reload notice came too soon after the last; it is taken once the time has passed
    bool m_loaded = false;

    bool m_history = false;
    int m_historyDate = -1;
    int m_loadedDate = -1;
    std::string m_loadedCode;
    std::string m_loadedMarket;

    StepStatistics m_statistics;
    StepStatRule m_rule;
    std::size_t m_counted = 0;
    StepTrades m_trades;
    MarkedSteps m_marked;

    bool m_clicking = false;
    bool m_titleHot = false;
    CRect m_titleRect;
};

}  // namespace tt::charts
