#pragma once

// "市场排名统计": the Shanghai market's largest orders and cancellations on each side, and its most traded
// industries.

#include "charts/analysis/api/LinkedSecurities.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/controls/TabStrip.h"
#include "frameworkapi/quoteengine/Level2Statistics.h"

#include <vector>

namespace tt::charts {

#pragma pack(push, 1)
/// How the window docks; the host view keeps it.
struct VQMarketDynStatSet {
    std::uint8_t lockHeight = 0;
    std::uint8_t lockWidth = 0;
    std::uint8_t reserved[2] = {};
    std::int32_t height = 0;
    std::int32_t width = 0;
};
#pragma pack(pop)
static_assert(sizeof(VQMarketDynStatSet) == 12);

/// One ranked security. Each ranking fills what it has.
struct MarketStatRow {
    std::int32_t rank = 0;
    FixedText<6> code;
    std::string name;
    std::int32_t time = 0;  ///< of a cancelled order
    double price = 0;       ///< of the order, or the last trade
    double lastPrice = 0;
    std::int64_t quantity = 0;
    std::int64_t tradedVolume = 0;
    std::int64_t tradedAmount = 0;
};

/// An industry with its most traded stocks.
struct IndustryRow {
    std::int32_t rank = 0;
    FixedText<4> code;
    std::string name;
    std::int64_t amount = 0;
    std::vector<MarketStatRow> stocks;
};

/// The rankings shown: ten securities, or up to 36 industries.
inline constexpr std::size_t kRankedRows = 10, kRankedIndustries = 36;

/// The name of an industry code; empty for an unknown one.
TT_API std::string_view IndustryName(std::string_view code);
/// The rows of a ranking, named by `nameOf`; the class is 16 unless it is 22.
TT_API std::vector<MarketStatRow> RankedRows(const Level2Ranking& ranking,
                                             const std::function<std::string(std::string_view code)>& nameOf);
TT_API std::vector<IndustryRow> RankedIndustries(const Level2Ranking& ranking,
                                                 const std::function<std::string(std::string_view code)>& nameOf);
/// The title of a list of one side, with the time of its figures.
TT_API std::string RankingTitle(RankingKind kind, char side, int time);

/// One ranking, of one side.
class TT_API CVQWndLevel2MarketDynStat_List : public CVQSelectList {
public:
    /// `side` 'A' or 'B'; 0 with the industries, whose stocks `partner` lists.
    void SetStatKind(char side, RankingKind kind, std::uint32_t type,
                     CVQWndLevel2MarketDynStat_List* partner = nullptr);
    void ReadStatData();
    void CloseStatChannel() { quotes::ReleaseRequest(m_channel); }

    std::span<const MarketStatRow> Rows() const { return m_rows; }
    std::span<const IndustryRow> Industries() const { return m_industries; }
    const std::string& Title() const { return m_title; }

    void OnDestroy() override;
    void OnShowWindow(bool shown) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnDrag(CPoint pressPoint) override;
    void OnRButtonUp(UINT flags, CPoint point) override;

protected:
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    void OnChangedSelectItem(int line) override;
    void OnLButtonDblClkOnListRecord(int line) override;

private:
    void SetStatHead();
    void OpenStatChannel();
    void ShowTopFiveOfIndustry(const IndustryRow* industry);
    const MarketStatRow* SelectedRow() const;
    std::optional<quotes::VQLPARAM_STOCKCODE> SelectedCode() const;

    KrvLevel2DynStatData_Head m_head{.market = 1};
    bool m_topFive = false;
    CVQWndLevel2MarketDynStat_List* m_partner = nullptr;
    std::vector<MarketStatRow> m_rows;
    std::vector<IndustryRow> m_industries;
    std::string m_title;
    quotes::RequestId m_channel = quotes::kNoRequest;
    std::optional<KrvLevel2DynStatData_Head> m_requested;
};

/// The window of the rankings; for a Hong Kong security it lists the linked securities instead.
class TT_API CVQWndLevel2MarketDynStat : public CVQWnd {
public:
    enum Command : UINT { kCopy = 32660, kLockWidth = 32662, kLockHeight = 32663, kProperties = 32669 };

    CVQWndLevel2MarketDynStat();
    ~CVQWndLevel2MarketDynStat() override;

    void SetListSet(const VQLISTSET_FONT* font, const VQLISTSET_COLOR* color, const VQLISTSET_SET* set,
                    VQMarketDynStatSet* statSet);
    void SetStockHQ(stock_hq* quote) { m_quote = quote; }
    /// What the linked securities of a Hong Kong security are shown with.
    void SetLinksInfoSet(winInformation* list, FieldColors* colors, const VQPRICE_PANCOLOR* boardColors);
    void SelectTab(RankingKind kind);
    void CreateHKLinksWnd();

    CVQWndLevel2MarketDynStat_List& AskList() { return m_ask; }
    CVQWndLevel2MarketDynStat_List& BidList() { return m_bid; }
    CVQWndLinkedSecurity* Links() { return m_links.get(); }
    const VQMarketDynStatSet& StatSet() const { return *m_statSet; }

    int OnCreate() override;
    void OnDestroy() override;
    void OnShowWindow(bool shown) override;
    void TimerReflash() override;
    void OnSetVQWndDockSize() override;
    /// Its tabs whole, and in each list the columns that name a row; the figures beside them may scroll.
    CSize GetLeastSize() override;
    void OnDraw(CDC& dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnBeforeSaveRegistSaveData() override;

private:
    bool ShowsLinks() const { return m_quote && m_quote->market == "HK"; }
    void Arrange();
    /// Opens the settings of the lists where the view keeps them.
    void ShowSettings();

    std::int32_t m_currentTab = 0;
    CDockViewTabCtrl m_tabs{this};
    stock_hq* m_quote = nullptr;
    VQMarketDynStatSet m_ownSet;
    VQMarketDynStatSet* m_statSet = &m_ownSet;
    std::uint32_t m_shownType = ~0u;
    int m_leastWidth = 0;  ///< as the docking was last told
    CVQWndLevel2MarketDynStat_List m_ask;
    CVQWndLevel2MarketDynStat_List m_bid;
    OwnedWnd<CVQWndLinkedSecurity> m_links;
    // The linked securities' list as it is saved, until then its own look; the list works on copies.
    static constexpr std::int32_t kNeverSaved = -1;
    VQLISTSET_FONT m_linksFont;
    VQLISTSET_COLOR m_linksColor;
    VQLISTSET_SET m_linksSet{.rowSpacing = kNeverSaved};
    std::int32_t m_linksTab = 0;
    LinkColumnWidths m_linksWidths{};
    winInformation* m_linksList = nullptr;
    FieldColors* m_linksColors = nullptr;
    const VQPRICE_PANCOLOR* m_linksBoardColors = nullptr;
};

}  // namespace tt::charts
