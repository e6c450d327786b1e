#pragma once

#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Guid.h"
#include "quotes/hongkong/Windows.h"

#include <array>

namespace tt::quotes::hongkong {

class CHKChartView;

/// One column of the monitor: an index and its futures of this and next month.
struct MonitorColumn {
    std::string_view index;
    std::string_view indexName;
    std::array<std::string_view, 2> futures;  ///< this month, next month
    std::array<std::string_view, 2> futuresNames;
    double amountUnit;            ///< of the amount shown in 亿
    std::string_view underlying;  ///< the index over which the futures' premium is counted
};
std::span<const MonitorColumn> MonitorColumns();

/// The texts of one row of the monitor.
struct MonitorRow {
    std::string name;
    std::string price;
    std::string change;
    std::string premium;  ///< futures only: "高水+12", "低水-8" or empty
    std::string amount;   ///< the index's amount in 亿, the futures' volume in 张
    int direction = 0;    ///< of the price against the previous close
    int premiumDirection = 0;
    char trend = ' ';
};
/// The row of an index, or of a futures contract with its premium over the index that it is on.
MonitorRow IndexRow(const stock_hq& quote, std::string_view name, double amountUnit);
MonitorRow FuturesRow(const stock_hq& quote, std::string_view name, const stock_hq& index);
/// A futures volume with its thousands marked: "1000 张", "1,001 张".
std::string ContractCount(double volume);

/// "指数监视": the three Hang Seng indexes, each with its futures of this or next month, along the top of the desk.
class CVQHKIndexMonitorView : public CVQView {
public:
    void SetMainView(CHKChartView* view) { m_mainView = view; }
    /// Subscribes anew at the next paint, after the feed has changed.
    void ResetCodes();
    /// Switches every column to the other month.
    void ToggleMonth();
    bool ShowsCurrentMonth() const { return m_currentMonth; }
    /// The codes that the columns show now: the index and the futures of each.
    std::vector<std::string> ShownCodes() const;
    /// Whether column 0 has room for the high and low.
    bool ShowsHighLow() const { return m_showsHighLow; }

protected:
    int OnCreate() override;
    /// The floating monitor goes with the frame.
    void OnDestroy() override;
    void OnDraw(CDC& dc) override;
    void OnTimer(UINT id) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnSetFocus(CWnd* previous) override;

private:
    static constexpr UINT kRepaintTimer = 1000;

    void Subscribe();
    QuoteColors Colors() const;

    CHKChartView* m_mainView = nullptr;
    bool m_currentMonth = true;
    bool m_showsHighLow = false;
    std::uint32_t m_subscribed = 0;
    GUID m_subscriber{};
    std::vector<SecurityKey> m_codes;
};

/// "新闻监视": the news line along the bottom of the desk, when the information module offers one.
/// The window of the news line: a band along its top edge, the information module's marquee below it.
class CVQWndHKTodayNewsMonitor : public CVQWnd {
public:
    static constexpr int kBandHeight = 4;

    /// Makes the hosted marquee of that class; false when it cannot be made.
    bool Host(CRuntimeClass<CWnd> marquee);
    CWnd* NewsLine() const { return m_newsLine.get(); }

    void OnSize(CSize size) override;
    void OnDraw(CDC& dc) override;

private:
    OwnedWnd<CWnd> m_newsLine;
};

class CVQHKNewsMonitorView : public CVQView {
public:
    bool HasNewsLine() const { return m_monitor.NewsLine() != nullptr; }
    const CVQWndHKTodayNewsMonitor& Monitor() const { return m_monitor; }

protected:
    int OnCreate() override;
    void OnDraw(CDC& dc) override;
    void OnWindowPosChanged() override;

private:
    CVQWndHKTodayNewsMonitor m_monitor;
};

}  // namespace tt::quotes::hongkong
