// The information sections: the security's announcements and the rest of its information, listed over the page of
// the current item's text.

#include "info/companyprofile/TextPresenter.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Text.h"
#include "info/companyprofile/Html.h"
#include "info/companyprofile/InfoLists.h"
#include "info/companyprofile/Sections.h"
#include "info/companyprofile/ViewParts.h"
#include "info/infocenter/api/InfoCommands.h"

namespace tt::profile {

namespace {

constexpr std::string_view kNoItems = "本栏目暂无资料。", kAskingItems = "正在向服务器请求信息……",
                           kItemsUnreachable = "未连接到服务器，暂时无法取得信息。";
constexpr std::string_view kNoItemText = "没有正文内容...", kAskingItemText = "正在请求正文...",
                           kItemTextUnreachable = "未连接到服务器，暂时无法取得正文。";
/// The reader of the information module that the title files take.
constexpr char kTitleFileKind = 'N';

}  // namespace

// The result is provisional while PageFiles lacks either file, because Index then hands back an
// empty list. Callers check Lacks before they trust an empty result.
std::vector<info::InfoItem> TextPresenter::InfoListItems() const
{
    if (!NamesFiles(m_in.security))
        return {};
    const profile::Section* section = m_in.find(m_section);
    const std::vector<info::InfoItem>& titles =
        m_in.pageFiles.Index(kTitleFileKind, "..\\" + InfoTitleFile(m_in.security.market, m_in.security.code));
    // Looked up even when the titles were not there, so that one pass notes both files as wanted.
    // This second lookup adds nothing to the held indexes, so the reference to the titles stays
    // good.
    const std::vector<info::InfoItem>& links =
        m_in.pageFiles.Index(kTitleFileKind, "..\\" + InfoLinkFile(m_in.security.market, m_in.security.code));
    return SectionItems(titles, links, section ? section->name : "", IsInfoHeading(m_section), Clock::Today());
}

std::string TextPresenter::InfoSectionName() const
{
    // The section can be missing from the tree; the name is then empty here, while the heading
    // still lists everything, as it does not compare names.
    const profile::Section* section = m_in.find(m_section);
    if (IsInfoHeading(m_section) || !section)
        return "信息公告";
    return Format("信息公告 -%s", section->name);
}

// Gives the text as a page if it is at hand, and otherwise a short notice. An empty string means
// that files have still to be read, and ComposeInfoList then drops the whole result.
std::string TextPresenter::InfoItemHtml(const info::InfoItem& item) const
{
    const std::optional<std::string> text = ReadTextItem(item);
    // Asked for once it is known to be missing.
    if (m_in.pageFiles.Lacks())
        return {};
    if (text && !text->empty()) {
        // The information module makes its texts into pages that link the securities they name.
        std::string page = info::TextPage({.text = *text,
                                           .currentCode = m_in.security.code,
                                           .currentName = m_in.security.name,
                                           .highlight = m_in.browserLooks.currentBack,
                                           .font = m_in.browserLooks.bodyFont});
        // When the information module makes no page of it, the raw text is shown, escaped.
        return page.empty() ? TextToHtml(*text) : page;
    }
    // The text's file comes only when it is asked for.
    const std::string stored(ServerFileName(item.filePath.view()));
    // An item without a file name, or with a file that the server is known not to have, is settled
    // here, so composing the page again sends no request for it.
    if (stored.empty() || m_in.files.NotOnServer(stored))
        return TextToHtml(kNoItemText);
    Request(FileKind::InfoText, stored);
    return TextToHtml(m_in.files.Unsent(stored) ? kItemTextUnreachable : kAskingItemText);
}

// Explains an empty list. A title file that is there but gave no items, or that the server does
// not have, means that there is nothing to list; otherwise the file is still awaited or the
// request could not go out. State may itself note the file as wanted, so Lacks has to be checked
// after this call.
std::string TextPresenter::InfoListReason() const
{
    const std::string stored = InfoTitleFile(m_in.security.market, m_in.security.code);
    if (m_in.files.NotOnServer(stored) || m_in.pageFiles.State(stored) == FileState::There)
        return std::string(kNoItems);
    return std::string(m_in.files.Unsent(stored) ? kItemsUnreachable : kAskingItems);
}

std::function<void()> TextPresenter::ComposeInfoList()
{
    // The list and the page stay as they are until the new items and the current one's text have been read.
    std::vector<info::InfoItem> items = InfoListItems();
    // A pick left from a longer list is drawn back to the last item: with 3 items, pick 5 becomes
    // 2. For an empty list the upper bound would be -1, below the lower one, which std::clamp does
    // not allow, so it is raised to 0.
    const int current = std::clamp<int>(m_picks.infoItem, 0, std::max<int>(std::ssize(items) - 1, 0));
    std::string reason = items.empty() ? InfoListReason() : std::string();
    std::string text = items.empty() ? std::string() : InfoItemHtml(items[current]);
    // Checked only after the list, the reason and the text have all been tried, so that the files
    // they want are gathered together. The empty function tells the caller that there is nothing
    // to present yet.
    if (m_in.pageFiles.Lacks())
        return {};
    // The function owns what it shows but reaches the presenter through this, so the presenter
    // must outlive it. It moves the items out when it runs and is good for one call: a second
    // would present an empty list.
    return [this, items = std::move(items), current, reason = std::move(reason), text = std::move(text)]() mutable {
        m_infoItems = std::move(items);
        m_picks.infoItem = current;
        PresentInfoList(reason, text);
    };
}

// Works from m_infoItems and m_picks, which the caller must have set; only the reason and the text
// are passed in.
void TextPresenter::PresentInfoList(std::string_view reason, const std::string& text)
{
    CVQSeleList_SpecBB& list = m_page.SpecList();
    list.FillInfoItems(m_section, m_infoItems);
    const std::string title = Format("%s %s %s", m_in.security.code, m_in.security.name, InfoSectionName());
    if (m_infoItems.empty()) {
        list.SetListTitle(Format("%s：%s", title, reason));
        m_page.ShowListOverPage(EmptyPage(m_in.security, InfoSectionName(), reason));
        return;
    }
    list.SetListTitle(Format("%s  共%d条", title, m_infoItems.size()));
    // The list has to be filled by now, since the item's place is turned into the list's own
    // record here.
    list.SetCursorLine(list.GetListRecord(m_picks.infoItem), false);
    m_page.ShowListOverPage(InfoListPage(m_in.security, InfoLines(m_infoItems), m_picks.firstLine, m_picks.infoItem,
                                         text, {},
                                         {.heading = InfoSectionName(), .backTo = m_section, .underList = true}));
}

// Moves the pick and the page together, so that the chosen line is on the page shown. If a page
// had 20 lines, item 47 would give 40 as the first line. A step past either end is ignored.
void TextPresenter::ShowInfoItem(int item)
{
    if (item < 0 || item >= std::ssize(m_infoItems))
        return;
    m_picks.infoItem = item;
    m_picks.firstLine = PageOfLine(item);
    m_in.present();
}

void TextPresenter::FollowInfoListLink(std::string_view address)
{
    // The address is tried against one kind of link after another, and one that fits none does
    // nothing. Places in it are checked against the present list, which may be shorter than the
    // one the page was made from.
    if (const auto item = LinkArgument(address, kTextItemLink)) {
        if (const int n = ToInt(*item); n >= 0 && n < std::ssize(m_infoItems))
            OpenItem(m_infoItems[n]);
    } else if (const auto page = PageLink(address)) {
        // The first line of the page becomes the current one.
        if (*page < std::ssize(m_infoItems)) {
            // The link carries the index of a line, not the number of a page, so it serves as both
            // values.
            m_picks.infoItem = m_picks.firstLine = *page;
            m_in.present();
        }
    } else if (const auto step = LinkArgument(address, kShowItemLink)) {
        ShowInfoItem(ToInt(*step));
    } else if (LinkArgument(address, kBackToListLink)) {
        m_picks.infoItem = m_picks.firstLine = 0;
        m_in.present();
    }
}

void TextPresenter::OpenItem(const info::InfoItem& item) const
{
    // The information module's browse view shows it, for the security shown here.
    info::ShowInfoItem({item, m_in.security.market, m_in.security.code});
}

void TextPresenter::OpenKindItem(int place) const
{
    if (place >= 0 && place < std::ssize(m_kindItems))
        OpenItem(m_kindItems[place]);
}

void TextPresenter::OpenSourceItem(int place) const
{
    // The items are fetched anew rather than kept, and the list lives to the end of the if
    // statement, so the reference given to OpenItem stays good during the call.
    if (const std::vector<info::InfoItem> items = SourceItems(); place >= 0 && place < std::ssize(items))
        OpenItem(items[place]);
}

}  // namespace tt::profile
