#pragma once

#include "charts/analysis/news/NewsIndex.h"
#include "frameworkapi/controls/ScrollBar.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/Requests.h"

namespace tt::charts {

/// "新闻文本": the text of a news item under a head with its title.
class CVQWndNewsText : public CVQWnd {
public:
    CVQWndNewsText();
    /// Shows a record's text, fetching it when it is not here yet; none empties the window.
    void ShowNewsRecord(const VQNEWSINDEX_RECORD* record);
    /// Shows the head in its active colours, while the text has the keyboard.
    void SetActiveHead(bool active);
    const std::string& Text() const { return m_text; }
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    /// Adds the page of its fonts, colours and line spacing, which the list shows after its own.
    void AddPropertyPage(PropertyPages& pages);
    /// Takes up a change of those.
    void ApplyLook();

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnSize(CSize) override;
    void OnDraw(CDC& dc) override;
    bool OnMouseWheel(UINT flags, int delta, CPoint point) override;

private:
    struct Look {
        FontSetting text{14};
        COLORREF textColor = 0;
        COLORREF back = 0xFFFFFF;
        std::int32_t spacing = 4;
        FontSetting head{18, 1, 0, "楷体_GB2312"};
        TextColors normal{0x0000FF, 0xD7D7D7, 0xD7D7D7};
        TextColors active{0x0000FF, 0xFFFFFF, 0xFFFFFF};
    };
    /// Reads the stored text; until the server has answered, only one that matches the record.
    void ReadText(bool answered);
    void ScrollTo(int line);
    int LinesPerPage() const;

    Look m_look;
    VQNEWSINDEX_RECORD m_record{};
    bool m_noNews = true;
    bool m_active = false;
    std::string m_text;
    std::vector<std::string> m_lines;
    int m_firstLine = 0;
    std::string m_requested;
    quotes::RequestId m_request = quotes::kNoRequest;
    bool m_answered = false;  ///< the server has answered the request for `m_requested`
    CRect m_headRect;
    CVQScrollBar m_scroll{CVQScrollBar::Direction::Vertical};
};

/// "新闻标题": the items of a news column.
class CVQWndNewsList : public CVQSelectList {
public:
    enum Command : UINT { SwitchFocus = 32180, Menu = 32591, Properties = 33600, FirstSet = 33800 };
    static constexpr int kSets = 20;

    /// The text window that the list drives.
    void SetRChartWnd(CVQWndNewsText* text);
    /// Reads the index of the shown column, and asks the server for a newer one.
    void LoadNewsIndex();
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void TimerReflash() override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnChangedSelectItem(int line) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;

private:
    void RequestIndex();
    void ShowSetMenu(CPoint point);
    void ShowCursorRow();
    void SwitchTextFocus();

    std::int32_t m_set = 0;
    std::array<std::int32_t, 6> m_widths{30, 96, 36, 198, 78, 414};
    std::array<std::uint8_t, 6> m_hidden{0, 0, 0, 1, 0, 0};
    std::string m_requested;
    quotes::RequestId m_request = quotes::kNoRequest;
    WndRef<CVQWndNewsText> m_textWnd;
    bool m_textActive = false;
    bool m_selecting = false;
};

/// The dock view with a news list over its text.
class CVQNewsView : public CVQView {
protected:
    int OnCreate() override;

private:
    CVQWndNewsList m_list;
    CVQWndNewsText m_text;
};

}  // namespace tt::charts
