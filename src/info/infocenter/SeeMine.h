#pragma once

// The information link views: "信息链接" (4070), the information linked to one security, "当日信息" (4071),
// today's broadcasts, and the Hong Kong exchange's news in its categories. Each is a list of items beside the chosen
// one's text.

#include "base/ReadBehind.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/View.h"
#include "info/infocenter/ContentPane.h"
#include "info/infocenter/InfoCenter.h"
#include "info/infocenter/NewsLevels.h"
#include "info/infocenter/SeeMineTab.h"
#include "info/infocenter/api/InfoCommands.h"

#include <memory>
#include <optional>

namespace tt::info {

/// Where the exchange's news lies among the information files (upper case): its texts are Big5.
inline constexpr std::string_view kHongKongNewsFolder = "\\BASEDATA\\INFO\\HKNW";

/// Whether two readings of a list name the same item: by its date, time and title.
bool SameListedItem(const InfoItem& left, const InfoItem& right);
/// The information linked to a security: its link file, then the items of its information titles that name another
/// file.
std::vector<InfoItem> LoadSecurityLinkItems(const NewsSecurity& security);
/// A security's items as a window reads them behind itself: its linked items, then its information at the current
/// information position ("其它信息"), each text once; and the files of the position that the read named, which the
/// window asks for once it takes the items.
struct SecurityItemsRead {
    std::vector<InfoItem> items;
    std::vector<std::pair<std::string, bool>> positionFiles;  ///< the stored path, and whether it is a title file
};
/// Any thread may read them; `position` is the resource's reader of the position, none where it shows nothing.
SecurityItemsRead ReadSecurityItems(const NewsSecurity& security, const CVQInfoCenterResource::LinkInfoRead& position);
/// Asks for the files that a window's read of a security's items needs once it has taken them: the position's,
/// through the throttle, and the security's link and information titles, each once until another security's or
/// until `Release` (a refresh gives its requests up): every answer reads the list again, and a file asked for anew is
/// answered anew.
struct SecurityItemRequests {
    quotes::RequestId position = quotes::kNoRequest, links = quotes::kNoRequest, titles = quotes::kNoRequest;
    std::string linksAsked, titlesAsked;  ///< the stored paths asked for last
    void Ask(HWND window, const NewsSecurity& security, const SecurityItemsRead& read);
    /// Gives up the requests, and forgets what was asked.
    void Release();
    /// Whether a notice answers one of these requests.
    bool Answers(const quotes::AnswerNotice* notice) const;
};

/// A category of the Hong Kong exchange's news: its index file.
struct HongKongNewsCategory {
    std::string_view title;
    std::string_view index;
};
inline constexpr HongKongNewsCategory kHongKongNewsCategories[] = {
    {"上市公司讯息", "..\\news\\hk\\HKNEWS_L.hni"},
    {"交易所讯息", "..\\news\\hk\\HKNEWS_C.hni"},
    {"Exchange News", "..\\news\\hk\\HKNEWS_N.hni"},
};

/// The Hong Kong views' buttons "简体", "繁体" and "English", from this id on: the exchange's news converts its Big5
/// texts by them, the company view chooses its pages' language.
inline constexpr UINT kFirstLanguageButton = 32775;
const std::vector<ToolButton>& HongKongLanguageButtons();

class CVQView_SeeMine : public CVQView {
public:
    enum Command : UINT {
        Refresh = 32809,
        Hide = 32181,
        HideToo = 32573,
        BroadcastSettings = 17526,
        ToggleContent = 32771,
        ToggleContentToo = 17458,
        TextButton = 32772,
        HtmlButton = 32773,
        AutomaticButton = 32774,
        SettingsButton = 32837,
        FirstModeCommand = 17447,  ///< the modes in their order: automatic, page, text
        FirstConversion = 17541,   ///< the exchange's news: the Big5 conversions in their order
    };
    enum class Mode { Links, Today, HongKongNews };

    /// By the view's id: the link view, the exchange's news, or else today's information.
    virtual Mode ViewMode() const;
    bool IsLinkView() const { return ViewMode() == Mode::Links; }
    /// The exchange's news with a tab per category: as the Hong Kong module hosts it, not as the dock view 4080.
    bool HasCategoryTabs() const { return ViewMode() == Mode::HongKongNews && GetViewID() != kHongKongNewsViewId; }
    /// How the item's text shows, for all the link views: by its markup, as a page or as a text.
    void SetDisplayMode(ContentMode mode);
    /// Shows or hides the text beside the list, in all the link views.
    void ToggleContentShown();
    /// The Hong Kong news: lists a category, which the user's settings keep.
    void ShowCategory(int category);
    /// The Hong Kong news: shows the Big5 texts converted as chosen, for all the views that show them.
    void SetConversion(Big5Conversion conversion);
    /// 4071: reads the day's broadcasts again and puts the cursor on this one, which is added when it is not there.
    void ShowBroadcast(const InfoItem& item);
    /// 4070: follows a security.
    void ShowSecurity(std::string_view market, std::string_view code, std::string_view name);
    /// 4070: follows a security and puts the cursor on one of its items.
    void OpenItem(std::string_view market, std::string_view code, std::string_view name, const InfoItem& item);
    /// Today's and the exchange's lists: puts the cursor on the first item whose title names the code.
    void SelectItemByTitle(std::string_view code);
    /// Deletes the list's local files and asks for them again.
    void RefreshItems();

    const std::vector<InfoItem>& Items() const { return m_items; }
    /// Whether the link view's files are being read.
    bool Reading() const { return m_linksRead != 0; }
    const SecurityItemRequests& Requests() const { return m_requests; }
    ContentPane& Content() { return m_content; }
    CVQSelectList& List() { return m_list; }
    std::string Title() const { return m_title; }

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool PreTranslateMessage(MSG& message) override;
    /// The link view's "信息来源" (which information the charts mark, and the other information linked), then the
    /// list's and the texts' look and the scroll bars.
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;

protected:
    int OnCreate() override;
    void OnShowWindow(bool shown) override;
    void OnTimer(UINT id) override;
    void OnContextMenu(CPoint screenPoint) override;

private:
    void Reload(bool refresh);
    /// The link view reads its security's files on a worker: a busy disk holds a first read for most of a second.
    void LoadLinkItems(bool refresh);
    void TakeLinkItems(SecurityItemsRead read);
    /// A requested file arrived: the list is read again, the cursor on the item it is on.
    void FileArrived(const quotes::AnswerNotice* notice);
    void LoadTodayItems();
    void LoadHkNewsItems(bool refresh);
    /// Shows the list again, the cursor on the item of that date, time and title if it is still there.
    void ShowItems(const InfoItem* keep);
    void ReleaseRequests();
    void AddToolButtons();
    void ShowDisplayMode();
    void ShowConversion();

    CVQSelectList m_list;
    ContentPane m_content;
    CVQWnd_SeeMineTab m_categories;
    std::vector<InfoItem> m_items;
    NewsSecurity m_security;
    std::string m_title;
    SecurityItemRequests m_requests;
    quotes::RequestId m_newsRequest = quotes::kNoRequest;
    int m_packetsSeen = -1;
    std::unique_ptr<ReadBehind> m_reader;
    std::uint64_t m_linksRead = 0;  ///< the read whose answer is awaited; none when 0
    CarriedRemoval m_removal;       ///< a refresh's deletion of its security's local copies
    /// The item that the cursor goes to once the awaited read's items show: the one that it was put on last.
    std::optional<InfoItem> m_keepAfterRead;
};

/// Today's information, wherever it is hosted.
class CVQView_LatestNews : public CVQView_SeeMine {
public:
    Mode ViewMode() const override { return Mode::Today; }
};

/// The Hong Kong exchange's news, wherever it is hosted.
class CVQView_HKNews : public CVQView_SeeMine {
public:
    Mode ViewMode() const override { return Mode::HongKongNews; }
};

}  // namespace tt::info
