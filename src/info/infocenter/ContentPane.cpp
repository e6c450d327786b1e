#include "info/infocenter/ContentPane.h"

#include "base/Chinese.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "info/infocenter/InfoCenter.h"
#include "info/infocenter/InfoFiles.h"
#include "info/infocenter/MineStatus.h"
#include "info/infocenter/TextPage.h"
#include "info/infocenter/TextToHtml.h"
#include "info/infocenter/api/InfoCommands.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/FeedCommands.h"

namespace tt::info {

namespace {

constexpr std::string_view kPageMarks[] = {"&nbsp;",  "<title>", "<tr>", "<TR>",     "</FONT>",
                                           "</font>", "<IMG",    "</P>", "<A href=", "<STRONG>"};
constexpr std::string_view kNoFileTitle = "未发现相关文件";

/// Whether two items show one text: the same item of a list read again.
bool SameText(const InfoItem& one, const InfoItem& other)
{
    return one.kind == other.kind && one.title == other.title && one.filePath == other.filePath &&
           one.textOffset == other.textOffset && one.textLength == other.textLength;
}

}  // namespace

std::string HongKongText(std::string_view big5)
{
    const auto conversion =
        static_cast<Big5Conversion>(CVQInfoCenterResource::Instance().Settings().hongKongConversion);
    if (GetVFCLanguageCode() == kTraditionalChinese || conversion == Big5Conversion::None)
        return std::string(big5);
    const std::string traditional = FromBig5(big5);
    return conversion == Big5Conversion::Simplified ? ChnCode_GBKtoGB(traditional) : traditional;
}

bool LooksLikeHtml(std::string_view text)
{
    return std::ranges::any_of(kPageMarks, [&](std::string_view mark) { return text.find(mark) != text.npos; });
}

int ContentPane::OnCreate()
{
    if (!m_view.Create(this))
        return -1;
    m_view.onContextMenu = [this](CPoint screenPoint) { ShowMenu(screenPoint); };
    m_view.onNavigate = [this](std::string_view address) { FollowLink(address); };
    ApplyLook();
    return CVQWnd::OnCreate();
}

void ContentPane::FollowLink(std::string_view address)
{
    const auto security = SecurityOfLink(address);
    if (!security)
        return;
    if (onSecurityLink)
        onSecurityLink();
    ShowNews({NewsFunction::SecurityNews, security->first, security->second});
}

void ContentPane::OnDestroy()
{
    ReleaseRequest();
    CVQWnd::OnDestroy();
}

void ContentPane::OnSize(CSize size)
{
    m_view.MoveWindow({0, 0, size.cx, size.cy});
}

void ContentPane::ShowItem(const InfoItem* item)
{
    const bool same = item && m_item && SameText(*item, *m_item);
    // An answered request keeps its text from being asked for again only while it shows (a text cut short would be
    // asked for on each answer): its copy may go meanwhile, as another view's refresh deletes it, and shown again
    // later the text is asked for again when its read finds it missing.
    if (!same && m_request == quotes::kNoRequest)
        m_requested.clear();
    m_item = item ? std::optional(*item) : std::nullopt;
    if (m_item && m_item->kind != kServerItem) {
        // Another item's text does not stand under this one's title while its file is read; the same item's stays
        // while it is read again, as its list is.
        if (!same) {
            m_text.clear();
            m_currentMark = 0;
            Present();
        }
        Read(*m_item, false);
        return;
    }
    m_text.clear();
    m_currentMark = 0;
    m_reading = 0;
    m_text = m_item ? ServerText(*m_item) : std::string();
    if (m_big5 && !m_text.empty())
        m_text = HongKongText(m_text);
    Present();
}

void ContentPane::FetchAgain()
{
    if (!m_item || m_item->kind == kServerItem)
        return;
    // A copy that is not there is fetched all the same.
    ReleaseRequest();
    m_text.clear();
    m_currentMark = 0;
    Present();
    Read(*m_item, true);
}

void ContentPane::Read(const InfoItem& item, bool remove)
{
    // A refresh's deletion is its item's: until a read has made it, each read carries it, as one may take the place
    // of the refresh's read before that began; whichever item that read is of, it deletes the refreshed item's copy
    // first, and then reads its own text.
    if (remove)
        m_removal.Ask({std::string(item.filePath.view())});
    static std::uint64_t reads = 0;
    m_reading = ++reads;
    if (!m_reader)
        m_reader = std::make_unique<ReadBehind>();
    m_reader->Run([pane = WndRef(this), number = m_reading, item, removal = m_removal.Carried()] {
        if (removal)
            removal->Make();
        auto text = std::make_shared<std::string>();
        if (const auto local = ResolveNewsPath(item.filePath))
            *text = ReadItemText(*local, item);
        // A part of a file comes in blocks: one that has not all come, or was cut off, is shorter than the part.
        const bool whole = !text->empty() && (item.WholeFile() || std::ssize(*text) >= item.textLength);
        PostToUiThread([pane, number, text, whole] {
            if (pane && pane->m_reading == number)
                pane->TakeText(std::move(*text), whole);
        });
    });
}

void ContentPane::TakeText(std::string text, bool whole)
{
    m_reading = 0;
    m_text = std::move(text);
    if (!whole && !CVQInfoCenterResource::Instance().IsSharedDataMode())
        RequestFile();
    if (m_big5 && !m_text.empty())
        m_text = HongKongText(m_text);
    Present();
    if (onTextShown)
        onTextShown();
}

void ContentPane::RequestFile()
{
    const std::string key = Format("%s@%d+%d", m_item->filePath.view(), m_item->textOffset, m_item->textLength);
    if (key == m_requested)
        return;
    // Each item is asked for under a number of its own: an answer to the item before, which may still come, is then
    // never taken for this one's.
    quotes::ReleaseRequest(m_request);
    m_request = m_item->WholeFile() ? quotes::RequestFileIfNewer(GetSafeHwnd(), quotes::kNoRequest, m_item->filePath)
                                    : quotes::RequestMarketFile(GetSafeHwnd(), quotes::kNoRequest,
                                                                {m_item->filePath, m_item->textOffset,
                                                                 m_item->textOffset + m_item->textLength});
    // Before the connection nothing is asked: the next showing, or the markets' reload, asks again.
    m_requested = m_request >= 0 ? key : std::string();
}

void ContentPane::ShowText(std::string_view text, bool page)
{
    ReleaseRequest();
    m_reading = 0;
    m_item.reset();
    m_text = std::string(text);
    m_currentMark = 0;
    m_textIsPage = page;
    Present();
}

std::string ContentPane::ServerText(const InfoItem& item)
{
    // The service's items name their kind by the path and themselves by the extra field.
    InfoServerClient& client = CVQInfoCenterResource::Instance().Sources().Client();
    const std::string_view infoId = BoundedText(reinterpret_cast<const char*>(item.extra), sizeof item.extra);
    Result<std::string> text = client.CachedInfoContent(item.filePath, infoId, {item.date, item.time});
    if (!text) {
        LogError("%s", text.Reason());
        return {};
    }
    return text->find("<IMG") == std::string::npos ? *text : client.GetHtmlGraph(*text, infoId);
}

void ContentPane::ApplyDisplayMode(ContentMode mode)
{
    m_mode = mode;
    Present();
}

std::string PageInFont(std::string_view page, const FontSetting& font)
{
    const std::string opening = Format("%s%s<font  face=\"%s\" style=\"font-size:%dpt \"> ", font.italic ? "<i>" : "",
                                       font.bold ? "<b>" : "", font.face.view(), font.size);
    const std::string closing = Format("</font> %s%s", font.italic ? "</i>" : "", font.bold ? "</b>" : "");
    // A whole document keeps its head: the font goes round what its body holds.
    const std::string lower = ToLower(page);
    const std::size_t bodyTag = lower.find("<body");
    const std::size_t bodyStart = bodyTag == std::string::npos ? std::string::npos : lower.find('>', bodyTag);
    const std::size_t bodyEnd = lower.rfind("</body");
    if (bodyStart == std::string::npos || bodyEnd == std::string::npos || bodyEnd < bodyStart)
        return opening + std::string(page) + closing;
    return Format("%s%s%s%s%s", page.substr(0, bodyStart + 1), opening,
                  page.substr(bodyStart + 1, bodyEnd - bodyStart - 1), closing, page.substr(bodyEnd));
}

void ContentPane::SetOwnLook(std::optional<PaneLook> look)
{
    m_ownLook = std::move(look);
    ApplyLook();
}

void ContentPane::ShowPage(std::string page)
{
    m_shownPage = std::move(page);
    m_view.SetPage(m_shownPage);
}

void ContentPane::Present()
{
    if (m_ownLook) {
        m_page = true;
        const PageStyle style{.font = m_ownLook->font,
                              .highlight = CVQInfoCenterResource::Instance().Settings().securityLink};
        const std::string page = m_textIsPage ? m_text : SetTxtForIE(m_text, SecuritiesNamedIn(m_text), style);
        ShowPage(PageInFont(page, m_ownLook->font));
        return;
    }
    m_page = m_mode == ContentMode::Html ||
             (m_mode == ContentMode::Automatic && ((m_textIsPage && !m_item) || LooksLikeHtml(m_text)));
    if (m_page && m_textIsPage && !m_item) {
        // A page that the diary's editor wrote is shown as it was written.
        ShowPage(m_text);
    } else if (m_page) {
        const InfoSettings& settings = CVQInfoCenterResource::Instance().Settings();
        const PageStyle style{.font = settings.newsFont, .highlight = settings.securityLink};
        ShowPage(SetTxtForIE(m_text, SecuritiesNamedIn(m_text), style));
    } else {
        const TextPaneLook& look = CVQInfoCenterResource::Instance().Settings().textPane;
        // Without an item the strip says that there is nothing to show.
        const std::string title = !m_titleStrip ? std::string()
                                  : m_item      ? m_item->title.str()
                                                : std::string(kNoFileTitle);
        ShowPage(PlainTextPage(m_text, look,
                               {.title = title, .active = m_active, .mark = m_mark, .currentMark = m_currentMark}));
    }
}

void ContentPane::SetMark(std::string mark)
{
    if (mark == m_mark)
        return;
    m_mark = std::move(mark);
    m_currentMark = 0;
    Present();
}

bool ContentPane::MoveMark(int step)
{
    const int next = m_currentMark + step;
    if (m_page || next < 0 || next >= CountMarks(m_text, m_mark))
        return false;
    m_currentMark = next;
    Present();
    m_view.ScrollToAnchor(MarkAnchor(next));
    return true;
}

void ContentPane::OnSetVirtualFocus()
{
    m_active = true;
    if (!m_page)
        Present();
}

void ContentPane::OnKillVirtualFocus()
{
    m_active = false;
    if (!m_page)
        Present();
}

void AddTextPaneRows(PropertyPage& page)
{
    TextPaneLook& look = CVQInfoCenterResource::Instance().Settings().textPane;
    PropertyGroup& group = page.AddGroup("文本浏览");
    group.Split({0.25, 0.25, 0.25, 0.25});
    group.Row({"标题", prop::Color("前景", &look.titleText), prop::Color("背景", &look.titleBack1)});
    group.Row({"激活标题", prop::Color("前景", &look.activeTitleText), prop::Color("背景", &look.activeBack1)});
    group.Row({"正文", prop::Color("前景", &look.text), prop::Color("背景", &look.back)});
    group.Row({"标注", prop::Color("前景", &look.marks[0]), prop::Color("背景", &look.marks[1])});
    group.Row({"当前标注", prop::Color("前景", &look.marks[2]), prop::Color("背景", &look.marks[3])});
    group.FontHeading();
    group.FontRow("标题", &look.title);
    group.FontRow("正文", &look.body);
    group.Row({prop::Number("行间距:", &look.spacing, {0, 20}).Tip("行与行之间的距离(0到20之间)")});
}

bool ContentPane::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.title = "新闻资讯";
    AddTextPaneRows(pages.AddPage(pages.title));
    return true;
}

void ContentPane::OnChangePropertyItemInfo(const PropertyChange&)
{
    Present();
}

void ContentPane::ApplyLook()
{
    const PageColors& colors = m_ownLook ? m_ownLook->colors : CVQInfoCenterResource::Instance().Settings().newsPage;
    m_view.SetPageColors(colors.text, colors.back, colors.link);
    Present();
}

void ContentPane::ShowMenu(CPoint screenPoint)
{
    CMenu menu;
    menu.Add(CopyText, "复制到剪贴板(&C)").Enable(!m_text.empty());
    menu.AddSeparator();
    // A pane with a look of its own, as the diary's, always shows a page in its fonts.
    menu.Add(HtmlMode, "IE方式显示").Check(m_page).Enable(!m_ownLook);
    menu.AddSeparator();
    menu.Add(kSettingsCommand, "属性(&R)");
    menu.TrackPopupMenu(screenPoint, *this);
}

bool ContentPane::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command == kSettingsCommand) {
        ActivePropertyPage();
        return true;
    }
    if (command == CopyText) {
        if (!m_text.empty())
            CopyTextToSysClipboard(m_text);
        return true;
    }
    if (command == quotes::DATA_NOTIFY_RELOAD && m_item && m_text.empty()) {
        // The markets are ready, after the start or a broken connection: a text that could not come then is asked for
        // now.
        const InfoItem item = *m_item;
        ReleaseRequest();
        ShowItem(&item);
    }
    // An answer that finds the local copy current counts as the file's arrival: it may have come after the read found
    // none.
    const quotes::AnswerNotice* answer = quotes::AnswerNotice::From(argument);
    const bool arrived =
        command == quotes::FEED_NOTICE_DONE || (command == quotes::FEED_NOTICE_NOT_FOUND && FindsCopyCurrent(answer));
    if (!arrived)
        return CVQWnd::OnVQProcessor(command, argument);
    // The answer to a request that a later item has replaced may still come: taken for the current item's, it would
    // end that item's request. It may still have brought the file that the current item's text lies in.
    if (answer && answer->request != m_request) {
        ShowMissingText();
        return true;
    }
    // A part of a file comes in blocks, each with its notice: the text is read once the last has come.
    if (answer && !answer->complete)
        return true;
    // The server has answered the text that was asked for, which is not asked for again. That may be the text of an
    // item shown before this one, whose own file was still being read and not asked for: that one is asked for when
    // its read finds no text.
    quotes::ReleaseRequest(m_request);
    if (m_item) {
        const InfoItem item = *m_item;
        ShowItem(&item);
    }
    return true;
}

void ContentPane::ShowMissingText()
{
    if (!m_item || !m_text.empty())
        return;
    // Read again from the file; asked for only if it has not been asked for.
    const InfoItem item = *m_item;
    ShowItem(&item);
}

}  // namespace tt::info
