#pragma once

// The strip in the frame that shows the newest two alarms of an alarm document.

#include "frameworkapi/controls/ToolBar.h"
#include "quotes/hub/alarms/AlarmRecords.h"
#include "quotes/hub/api/Codes.h"

#include <span>

namespace tt {
class CMenu;
}

namespace tt::quotes::alarms {

class CVQViewSysAlarm;

/// "总是前端显示", "窗口停靠方式" and "屏幕停靠方式" of a bar in the frame. The first is greyed while a bar that asks
/// for it lies in the main window, where it cannot be above other windows.
void AddDockItems(CMenu& menu, int barId, bool greyTopMostInFrame);

/// The record of an alarm's security, as menus and drags hand it on.
VQLPARAM_STOCKCODE StockOf(std::string_view code, std::string_view market);
/// Shows a security of a bar's alarm in the chart module, and brings the main window forward.
void ShowChartOfAlarm(std::string_view code, std::string_view market);

/// The text of an alarm's price by its scale: "12.50", "12.500".
std::string AlarmPriceText(std::int32_t price, int scale);

/// The alarm bar of an alarm document: the last two alarms, the newest at the bottom.
class CVQAlarmInRebar : public CVQBarStatic {
public:
    static constexpr int kRowHeight = 18;

    CVQAlarmInRebar();

    void SetAlarmView(CVQViewSysAlarm* view, const AlarmBarSettings* settings, int barId = 0);
    /// The newest alarm; the one before moves up.
    void PushAlarm(const VQAlarmData& alarm);
    /// Shows the last two of what is left after records went, or the welcome text when none is.
    void ShowLatest(std::span<const VQAlarmData> records);
    const VQAlarmData& Current() const { return m_current; }
    const VQAlarmData& Previous() const { return m_previous; }
    /// The alarm drawn at a point: the previous one in the top row of a bar of two rows.
    const VQAlarmData& AlarmAt(CPoint point) const;

protected:
    void Draw(CDC& dc, CPoint pointer) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnDrag(CPoint pressPoint) override;
    void OnContextMenu(CPoint screenPoint) override;
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;

private:
    int Rows() const;
    void DrawAlarm(CDC& dc, const VQAlarmData& alarm, int y) const;
    void ShowChart(const VQAlarmData& alarm) const;
    void ShowAlarmedInQuoteList() const;

    std::string m_welcome;
    bool m_hasAlarm = false;
    VQAlarmData m_current, m_previous;
    std::optional<CPoint> m_pressed;
    VQLPARAM_STOCKCODE m_menuStock;  ///< of the last menu
    CVQViewSysAlarm* m_view = nullptr;
    int m_barId = 0;
    const AlarmBarSettings* m_settings = nullptr;
    AlarmBarSettings m_defaults;
};

}  // namespace tt::quotes::alarms
