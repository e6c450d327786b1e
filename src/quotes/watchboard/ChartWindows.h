#pragma once

#include "charts/analysis/api/PriceList.h"
#include "charts/analysis/api/RealChart.h"

namespace tt::quotes::watchboard {

/// What the quote list tells its view, with the quote of its cursor row as the argument.
inline constexpr UINT kListCursorMoved = 5120;

/// The view's quote list: it tells the view each security that its cursor moves to or that is double-clicked.
class CVQWnd_ZRTPriceList : public charts::CVQWndPriceList {
protected:
    void OnLButtonDblClkOnListRecord(int line) override;
    void OnChangedSelectItem(int line) override;

private:
    void TellView(int line);
};

/// An intraday chart of one security, which a security dropped from another window replaces.
class CVQWnd_FSZS : public charts::CVQWndRealChart {
public:
    CVQWnd_FSZS();
    /// Shows a security; an unknown one, or none, shows a blank chart of the default index.
    void ShowSecurity(std::string_view market, std::string_view code);
    const stock_hq& Quote() const { return m_quote; }

    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;
    void OnDragDrop(const DragData& data, CPoint point) override;

protected:
    int OnCreate() override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;

private:
    stock_hq m_quote;
    charts::FieldColors m_fieldColors;
};

/// "个股分时图": the holder of the chart, to which the view sends the security that the user picked.
class CVQWnd_RealChart : public CVQWnd {
public:
    void ShowSecurity(std::string_view code, std::string_view market);
    CVQWnd_FSZS& Chart() { return m_chart; }
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;

protected:
    int OnCreate() override;
    void OnWindowPosChanged() override;
    void OnTimer(UINT id) override;

private:
    static constexpr UINT kRefreshTimer = 1000;

    CVQWnd_FSZS m_chart;
    bool m_refreshing = false;
};

}  // namespace tt::quotes::watchboard
