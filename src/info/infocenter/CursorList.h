#pragma once

// "当前信息": the items of one mark of a chart, in a small list beside it. An item opens in the information link view,
// or a diary entry in the diary; the list's menu holds the charts' switches of the marks.

#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/ui/Menu.h"
#include "info/infocenter/NewsLevels.h"

namespace tt::info {

/// The type of the items that stand for ex-rights events; they only tell.
inline constexpr std::int16_t kExRightsItemType = 8888;

class CVQKrvNowCursor_MineList : public CVQSelectList {
public:
    enum Command : UINT {
        ToggleExRights = 17446,
        FirstMarkSwitch = 17450,  ///< to 17452: the notices, the other providers' information, the diary
        ToggleCompact = 17453,
        OpenLinkView = 17455,
        EnterOpens = 17456,
        CtrlEnterOpens = 17457,
        Browse = 17458,
        ToggleKLineHover = 17472,
        ToggleIntradayHover = 17473,
    };
    /// How the list comes up: filled only, shown, or shown with the keyboard.
    enum class Showing { Hidden, Shown, Focused };
    /// Which chart the list serves.
    enum class Context { Intraday = 0, KLine = 1, TodayList = 2 };
    /// Lines that a compact list shows before it scrolls.
    static constexpr int kCompactLines = 5;

    explicit CVQKrvNowCursor_MineList(Context context = Context::KLine) : m_context(context) {}

    /// Shows a mark's items below a point of the screen, or above it when they would leave the screen.
    void ShowItems(std::vector<InfoItem> items, const NewsSecurity& security, Context context, CPoint screenPoint,
                   Showing showing = Showing::Focused);
    const std::vector<InfoItem>& Shown() const { return m_shown; }
    /// Opens an item: a diary entry in the diary, any other but an ex-rights event in the link view.
    void Open(const InfoItem& item);

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool PreTranslateMessage(MSG& message) override;

protected:
    int OnCreate() override;
    void OnContextMenu(CPoint screenPoint) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    /// The key mode's items, and the one that opens the link view.
    void AddOpenItems(CMenu& menu) const;
    /// The text of the first column: the time of the day, or for an item after `today` its day.
    std::string WhenText(const InfoItem& item) const;

    NewsSecurity m_security;
    std::vector<InfoItem> m_shown;
    Context m_context;
    int m_today = 0;

private:
    void Place(CPoint screenPoint);
};

}  // namespace tt::info
