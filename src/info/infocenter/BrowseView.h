#pragma once

// "信息浏览" (dock view 4067): one item at a time, the one under the cursor of an information list or of a chart's
// marks while "同步浏览" is ticked, or one handed to it explicitly. A diary entry can be opened for editing from here.

#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/framework/View.h"
#include "info/infocenter/ContentPane.h"
#include "info/infocenter/NewsLevels.h"
#include "info/infocenter/api/InfoCommands.h"

namespace tt::info {

inline constexpr int kBrowseViewId = 4067;

/// Offers the view.
void RegisterBrowseView();

/// Hands the browse view, when it is shown, a copy of the item under a cursor: it follows while "同步浏览" is ticked.
void FollowInBrowseView(const InfoItem& item, const NewsSecurity& security);
/// Shows an item in the browse view, when it is shown, whether it follows or not.
void ShowInBrowseView(const InfoItem& item, const NewsSecurity& security, int sourceView = 0);

class CVQViewHisLog : public CVQView {
public:
    enum Command : UINT {
        ShowItemNow = 17490,
        ShowItemFrom = 17491,
        KeepSecurity = 17492,
        ShowItemAgain = 17493,
        FollowItem = 17494,
        SendQueued = 17506,
        ActivateHongKong = 17551,
        Refresh = 32809,
        Properties = 32837,
        EditMode = 32792,
        ActivateNews = 32839,
        ActivateNewsMenu = 17445,
        ActivateLinks = 32840,
        ActivateDiary = 32841,
        FollowCursor = 32844,
    };
    /// The fields of the tool bar.
    enum Field : UINT {
        DateField = 32794,
        TitleField = 32795,
        RelatedField = 32801,
    };

    /// Shows an item; with `follow`, only while "同步浏览" is ticked. An item without a valid date clears the view.
    void ShowItem(const InfoItem& item, int sourceView, bool follow);
    void SetSecurity(const NewsSecurity& security) { m_security = security; }
    bool IsFollowing() const;
    /// Ticks or unticks "同步浏览", as its button does.
    void SetFollowing(bool on);

    const std::optional<InfoItem>& Current() const { return m_item; }
    /// The shown text, and the title and date above it.
    std::string ShownText() const { return m_content.Text(); }
    std::string Title() const { return m_title.GetWindowText(); }
    int ShownDate() const { return m_date; }
    /// The date picker, which shows the item's date.
    const CDateTimeCtrl& DatePicker() const { return m_datePicker; }
    /// The related securities of a diary entry, " " for other items.
    std::string Related() const { return m_related.GetWindowText(); }
    bool CanEdit() const { return !m_diaryFile.empty(); }
    const CVQToolBar& Bar() const { return *m_bar; }
    ContentPane& Content() { return m_content; }
    /// Whether a server item is being fetched, and the one that waits for it.
    bool IsFetching() const { return m_fetching; }
    const std::optional<InfoItem>& Queued() const { return m_queued; }

    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    int OnCreate() override;
    void OnShowWindow(bool shown) override;

private:
    void Clear();
    void ShowDiary(const InfoItem& item);
    void ShowServerItem(const InfoItem& item);
    /// Fetches one server item now, on the window's turn, and the queued one after it.
    void Fetch(const InfoItem& item);
    void ShowHeader(const InfoItem& item);
    void ShowDate(int date);
    void ShowRelated(std::string_view related);
    void EnterEditMode();
    void PopupViewMenu();

    CVQToolBar* m_bar = nullptr;
    CStatic m_title;
    CDateTimeCtrl m_datePicker;
    CEdit m_related;
    ContentPane m_content;
    std::optional<InfoItem> m_item;
    int m_sourceView = 0;
    int m_date = 0;
    NewsSecurity m_security;
    std::string m_diaryFile;  ///< the diary entry shown last; the same entry is not read again
    bool m_fetching = false;
    std::optional<InfoItem> m_queued;
};

}  // namespace tt::info
