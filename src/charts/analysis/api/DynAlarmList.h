#pragma once

// "报警": the market's system alarms, newest last.

#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/quoteengine/Quote.h"
#include "quotes/hub/api/Rankings.h"

#include <array>

namespace tt::charts {

/// The colours of the alarm list: entry k of `kinds` colours alarm kind k.
struct DynAlarmColors {
    std::array<COLORREF, 16> kinds{0,        0xFFFF00, 0x00FFFF, 0x0000FF, 0x00FF00, 0x0000FF, 0x0000FF, 0x4040FF,
                                   0x00FF00, 0x00FF00, 0x40FF40, 0x0000FF, 0x00FF00, 0x0000FF, 0x0000FF, 0x00FF00};
    enum Price { Rise, Fall, Flat };
    std::array<COLORREF, 3> prices{0x0000FF, 0x00FF00, 0xFFFFFF};
};

/// The alarms that the service keeps, as its requests name them.
inline constexpr GUID kSystemAlarmData{0x013266AD, 1, 1, {'S', 'y', 's', 'A', 'l', 'a', 'r', 'm'}};
inline constexpr int kSystemAlarmKinds = 15;

/// The condition column of an alarm of kinds 1 to 15; empty for the service's own kinds.
TT_API std::string FormatAlarmKindText(const quotes::VQSystemAlarm_Result& alarm);
/// The short name of kinds 1 to 15, as the settings list them.
TT_API std::string_view AlarmKindName(int kind);

/// "报警". The settings and the quote stay the owner's.
class TT_API CVQWndDynAlarmList : public CVQSelectList {
public:
    void SetAlarmSet(const VQLISTSET_FONT* font, const VQLISTSET_COLOR* color, const VQLISTSET_SET* set,
                     DynAlarmColors* colors);
    void SetStockHQ(const stock_hq* quote) { m_quote = quote; }

    int OnCreate() override;
    void TimerReflash() override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange&) override;

protected:
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    void OnLButtonDblClkOnListRecord(int line) override;

private:
    /// Hong Kong securities have alarms of their own.
    int AlarmSet() const;
    void TakeSettings();

    const VQLISTSET_FONT* m_font = nullptr;
    const VQLISTSET_COLOR* m_color = nullptr;
    const VQLISTSET_SET* m_set = nullptr;
    DynAlarmColors m_ownColors;
    DynAlarmColors* m_colors = &m_ownColors;
    const stock_hq* m_quote = nullptr;
    int m_serial = 0;
    std::vector<quotes::VQSystemAlarm_Result> m_alarms;
};

}  // namespace tt::charts
