// The view's information sections: the security's announcements and the rest of its information, listed over the
// page of the current item's text.

#include "info/companyprofile/ProfileView.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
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

void CVQView_BaseView::LoadInfoList()
{
    m_infoItems.clear();
    if (!IsSafeFileName(m_security.code) || !IsSafeFileName(m_security.market))
        return;
    const profile::Section* section = Find(m_section);
    const std::vector<info::InfoItem> titles =
        info::ReadInfoFile(kTitleFileKind, "..\\" + InfoTitleFile(m_security.market, m_security.code));
    const std::vector<info::InfoItem> links =
        info::ReadInfoFile(kTitleFileKind, "..\\" + InfoLinkFile(m_security.market, m_security.code));
    m_infoItems = SectionItems(titles, links, section ? section->name : "", IsInfoHeading(m_section), Clock::Today());
    m_infoItem = std::clamp<int>(m_infoItem, 0, std::max<int>(std::ssize(m_infoItems) - 1, 0));
}

void CVQView_BaseView::RequestInfoFiles(bool whole)
{
    if (!IsInfoListSection(m_section))
        return;
    Request(FileKind::InfoList, InfoTitleFile(m_security.market, m_security.code), whole);
    Request(FileKind::LinkList, InfoLinkFile(m_security.market, m_security.code), whole);
}

std::string CVQView_BaseView::InfoSectionName() const
{
    const profile::Section* section = Find(m_section);
    if (IsInfoHeading(m_section) || !section)
        return "信息公告";
    return Format("信息公告 -%s", section->name);
}

std::string CVQView_BaseView::InfoItemHtml()
{
    const info::InfoItem& item = m_infoItems[m_infoItem];
    if (const std::optional<std::string> text = ReadTextItem(item); text && !text->empty()) {
        // The information module makes its texts into pages that link the securities they name.
        std::string page = info::TextPage({.text = *text,
                                           .currentCode = m_security.code,
                                           .currentName = m_security.name,
                                           .highlight = m_browserLooks.currentBack,
                                           .font = m_browserLooks.bodyFont});
        return page.empty() ? TextToHtml(*text) : page;
    }
    // The text's file comes only when it is asked for.
    const std::string_view named = item.filePath.view();
    const std::string stored(named.starts_with(kServerPrefix) ? named.substr(kServerPrefix.size()) : "");
    if (stored.empty() || m_files.NotOnServer(stored))
        return TextToHtml(kNoItemText);
    Request(FileKind::InfoText, stored);
    return TextToHtml(m_files.Unsent(stored) ? kItemTextUnreachable : kAskingItemText);
}

std::string CVQView_BaseView::InfoListReason() const
{
    const std::string stored = InfoTitleFile(m_security.market, m_security.code);
    const auto local = ResolvePath(stored);
    if (m_files.NotOnServer(stored) || (local && FileExists(*local)))
        return std::string(kNoItems);
    return std::string(m_files.Unsent(stored) ? kItemsUnreachable : kAskingItems);
}

void CVQView_BaseView::PresentInfoList()
{
    LoadInfoList();
    CVQSeleList_SpecBB& list = Pane().SpecList();
    list.FillInfoItems(m_section, m_infoItems);
    const std::string title = Format("%s %s %s", m_security.code, m_security.name, InfoSectionName());
    if (m_infoItems.empty()) {
        const std::string reason = InfoListReason();
        list.SetListTitle(Format("%s：%s", title, reason));
        Pane().ShowListOverPage(EmptyPage(m_security, InfoSectionName(), reason));
        return;
    }
    list.SetListTitle(Format("%s  共%d条", title, m_infoItems.size()));
    list.SetCursorLine(list.GetListRecord(m_infoItem), false);
    Pane().ShowListOverPage(InfoListPage(m_security, InfoLines(m_infoItems), m_listFirst, m_infoItem, InfoItemHtml(),
                                         {}, {.heading = InfoSectionName(), .backTo = m_section, .underList = true}));
}

void CVQView_BaseView::ShowInfoItem(int item)
{
    if (item < 0 || item >= std::ssize(m_infoItems))
        return;
    m_infoItem = item;
    m_listFirst = PageOfLine(item);
    PresentInfoList();
}

void CVQView_BaseView::OpenInfoItem(const info::InfoItem& item)
{
    // The information module's browse view shows it, for the security shown here.
    info::ShowInfoItem({item, m_security.market, m_security.code});
}

void CVQView_BaseView::RefreshInfoList()
{
    // Every file of the list is asked for whole, whenever it was last asked for; the copy at hand stays until the
    // new one has come, so a broken connection loses nothing.
    for (const std::string& stored :
         {InfoTitleFile(m_security.market, m_security.code), InfoLinkFile(m_security.market, m_security.code)}) {
        m_files.AskAgain(stored);
    }
    RequestInfoFiles(true);
    PresentInfoList();
}

bool CVQView_BaseView::AsksForInfoList() const
{
    return m_files.IsAsked(FileKind::InfoList);
}

void CVQView_BaseView::TakeListedFund(std::string_view code)
{
    const std::string market = code.starts_with('5') ? "SH" : "SZ";
    if (code == m_security.code && market == m_security.market)
        return;
    // The list stays as it is: the tables are every fund's, and only the fund that the other sections show changes.
    const quotes::VQLPARAM_STOCKCODE known = quotes::GetCodeInfo(code, market);
    m_security = {market, std::string(code), known.name.empty() ? std::string(code) : known.name.str()};
    m_keptMarket = m_security.market;
    m_keptCode = m_security.code;
    SetDocumentModify();
    SetWindowText(Format("基本分析 - %s(%s)", m_security.name, m_security.code));
    ReadFigures();
    RequestFundFiles();
}

}  // namespace tt::profile
