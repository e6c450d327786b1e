#pragma once

#include "base/ReadBehind.h"
#include "chartkernel/api/ChartCtrl.h"
#include "chartkernel/api/ChartLook.h"
#include "frameworkapi/framework/VQWnd.h"
#include "quotes/hub/api/Requests.h"

#include <memory>

namespace tt {
class CMenu;
struct PropertyPage;
}  // namespace tt

namespace tt::charts {

/// Fills the settings and the status with which a small K-line window starts.
void InitMAParamSet(chartkernel::VQPRICE_KCHARTSTATUS& status, chartkernel::VQPRICE_KCHARTPARAMSET& paramSet);
/// The colours that every K-line colour record starts from.
chartkernel::VQPRICE_KCHARTCOLOR InitKChartColorSet();

/// The four records of a small K-line window, with their defaults. Hosts save each as it is.
struct MiniKChartSettings {
    /// Three averages of the price, then two of the volume.
    static constexpr int kAverages = 5, kPriceAverages = 3;

    MiniKChartSettings();

    // The window keeps its averages in fields that only the full chart uses otherwise.
    std::int16_t& AverageOn(int average) { return paramSet.valueWndX[0][average]; }
    std::int16_t& AverageLength(int average) { return paramSet.valueWndX[1][average]; }
    COLORREF& AverageColor(int average) { return colors.simulated[average]; }

    chartkernel::VQPRICE_KCHARTFONT fonts;
    chartkernel::VQPRICE_KCHARTCOLOR colors;
    chartkernel::VQPRICE_KCHARTPARAMSET paramSet;
    chartkernel::VQPRICE_KCHARTSTATUS status;
};

/// The ends of a small chart's price axis, rounded to halves of a unit or of a tenth.
std::pair<double, double> RoundPriceScale(double low, double high);

/// How a grid follows one of its cells.
struct MiniKChartHooks {
    std::function<void()> clicked = {};
    std::function<void(const MiniKChartSettings&)> changed = {};  ///< the user has changed a setting
    std::function<void(CMenu&)> fillMenu = {};                    ///< appends the end of the context menu
};

/// A small chart of one security's candles, volume and moving averages, for grids, boards and list rows.
class CVQWndKChart_Mini : public CVQWnd {
public:
    /// The items of its menu that choose the panes.
    enum Command : UINT { HideVolume = 0x2009BA, ShowVolume };

    CVQWndKChart_Mini();

    /// Shows a copy of the quote; the window keeps it current by itself.
    void SetStockHQ(const stock_hq& quote);
    const stock_hq& Quote() const { return m_quote; }
    /// Takes a list's settings, in a period and without the title.
    void SetKChartSet(int period, const MiniKChartSettings& settings);
    /// Takes a board's or a grid's settings.
    void SetKChartSet2(const MiniKChartSettings& settings);
    const MiniKChartSettings& Settings() const { return m_set; }
    /// Makes every load end with the latest bars in view.
    void SetShowMode(bool followLatest) { m_followLatest = followLatest; }
    /// Makes it a cell of a grid.
    void SetHostedByMultiChart(MiniKChartHooks hooks) { m_grid = std::move(hooks); }
    /// Adds the groups of its settings to a page.
    void SetPropertyInfoData(PropertyPage& page);
    /// The period, as the date axis names it.
    std::string GetPeriodText() const;
    /// Whether the bars of a security or settings just given are read on the worker, the window showing none yet.
    bool IsReadingBehind() const { return m_readsSent != m_readsTaken; }

    void TimerReflash() override;
    void OnDraw(CDC& dc) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange&) override { SettingsChanged(); }

protected:
    void OnDestroy() override { ReleaseDataRequests(); }
    void OnShowWindow(bool shown) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT, CPoint) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;

private:
    class Painter;

    struct Layout {
        CRect title, chart, dates;
        std::array<CRect, 2> axes{}, panes{};  ///< prices, then volumes: empty without that pane
    };

    /// What the bars were read for.
    struct LoadKey {
        std::string security;
        std::array<int, 6> settings{};
        int tickCount = 0;

        bool operator==(const LoadKey&) const = default;
    };

    /// A read on the worker, with its own copy of the quote and its own table.
    struct Answer {
        std::uint64_t number = 0;
        /// A read of the newest bars, placed as one made at once.
        bool keepView = false;
        stock_hq quote;
        std::vector<analysisdata> bars;
        Mb1900KDataPacket packet;
    };

    /// A press of the left button, for the drags that follow it.
    struct Press {
        CPoint point;
        int firstItem = 0;
        int barsToTheRight = 0;
        bool onSplitter = false;
    };

    LoadKey CurrentKey() const;
    void LoadKData(bool keepView);
    void SendBehind(bool keepShown);
    void TakeAnswer(Answer& answer);
    void PlaceRead(int countBefore, bool keepView);
    void RequestData(quotes::KDataRequestMode mode);
    void ReleaseDataRequests();
    void OnAnswer(const quotes::AnswerNotice* notice);
    void ShowLatest();
    void MoveView(int firstItem, int showItems);

    Layout RecalcLayout() const;
    bool HasVolumePane() const { return m_set.paramSet.chartLineCount > 1; }
    bool IsOnSplitter(CPoint point) const;
    std::string PeriodName(int period) const;
    void BuildPeriodMenu(CMenu& menu) const;
    /// Its right-button menu, at a client point.
    void PopupMenu(CPoint point);
    bool ApplyCommand(UINT command);
    void SetChartMode(ExRightsMode mode);
    void SettingsChanged();

    MiniKChartSettings m_set;
    stock_hq m_quote;
    chartkernel::VQPRICE_KCHARTCTRL m_data;
    std::optional<LoadKey> m_loaded;
    quotes::RequestId m_barsRequest = quotes::kNoRequest;
    quotes::RequestId m_ticksRequest = quotes::kNoRequest;
    bool m_followLatest = false;
    bool m_scrolled = false;  ///< since the right button went down
    std::optional<MiniKChartHooks> m_grid;
    std::optional<Press> m_press;
    /// Numbers the reads sent to the worker; an answer that is not the last one's is dropped.
    std::uint64_t m_readsSent = 0;
    std::uint64_t m_readsTaken = 0;
    /// Something arrived while the answer was out, to be read once it is taken.
    bool m_rereadAfterAnswer = false;
    std::unique_ptr<ReadBehind> m_behind;
};

}  // namespace tt::charts
