#include "info/infocenter/BrowseView.h"

#include "base/Files.h"
#include "base/Format.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/ui/Menu.h"
#include "info/infocenter/InfoCenter.h"
#include "info/infocenter/InfoFiles.h"
#include "info/infocenter/SeeMine.h"
#include "info/infocenter/api/InfoCommands.h"
#include "info/infocenter/diary/DiaryFiles.h"
#include "info/infocenter/diary/DiaryFrame.h"
#include "info/infocenter/diary/DiaryIndex.h"

namespace tt::info {

namespace {

/// Dates from here on are no item's: the lists use them for empty lines.
constexpr int kNoItemDate = 20500101;

/// What the title and the related codes keep on a view too small for all of the bar.
constexpr int kNarrowestField = 72;

CVQViewHisLog* ShownBrowseView()
{
    auto* view = dynamic_cast<CVQViewHisLog*>(FindVQView(kBrowseViewId));
    return view && view->IsWindowVisible() ? view : nullptr;
}

void HandToBrowseView(const InfoItem& item, const NewsSecurity& security, int sourceView, bool follow)
{
    CVQViewHisLog* view = ShownBrowseView();
    if (!view)
        return;
    // The senders' items live in lists that a reload frees: the view takes its own copies.
    view->Post([view, item, security, sourceView, follow] {
        view->SetSecurity(security);
        view->ShowItem(item, sourceView, follow);
    });
}

}  // namespace

void RegisterBrowseView()
{
    LoadDockView(
        {.id = kBrowseViewId, .title = "信息浏览", .viewClass = RuntimeClassOf<CVQViewHisLog>(), .size = {640, 480}});
}

void FollowInBrowseView(const InfoItem& item, const NewsSecurity& security)
{
    HandToBrowseView(item, security, 0, true);
}

void ShowInBrowseView(const InfoItem& item, const NewsSecurity& security, int sourceView)
{
    HandToBrowseView(item, security, sourceView, false);
}

int CVQViewHisLog::OnCreate()
{
    if (CVQView::OnCreate() != 0)
        return -1;
    m_bar = &LoadToolBar();
    // Narrower than a title may be; on a small view the title and the related codes give way to the buttons.
    m_bar->InsertControl(TitleField, m_title, "标题:", 220, kNarrowestField);
    // The date and the related securities only show what the item holds: they are edited in the diary.
    m_bar->InsertControl(DateField, m_datePicker, "日期:");
    m_bar->SetButtonText(DateField, "日期:", "设置日志日期");
    m_datePicker.EnableWindow(false);
    m_bar->AddButtons({
        {.id = EditMode, .caption = "进入编辑模式", .tip = "在股海日志中编辑此日志"},
        // The other information windows are in the menu that drops down from here.
        {.id = ActivateNews, .caption = "新闻资讯▼", .tip = "激活新闻资讯窗口"},
        {.id = FollowCursor,
         .caption = "同步浏览",
         .tip = "选中“同步浏览”跟随光标指示自动刷新浏览信息",
         .checkable = true},
    });
    m_bar->InsertControl(RelatedField, m_related, "相关代码:", 180, kNarrowestField);
    m_bar->SetButtonText(RelatedField, "相关代码:", "设置日志相关的品种代码,如'SZ000001,SH600000...'");
    m_related.EnableWindow(false);
    ShowRelated(" ");
    m_bar->SetButtonCheck(FollowCursor, true);
    m_bar->EnableButton(EditMode, false);
    // The bar shows the item's title; the pane has no strip of its own, also before it has an item.
    m_content.ShowTitleStrip(false);
    if (!m_content.CreateDocked("日志浏览", *this, 4))
        return -1;
    // Following a security's link leaves the cursor: the view stops following it, so that the page stays.
    m_content.onSecurityLink = [this] { SetFollowing(false); };
    return 0;
}

bool CVQViewHisLog::IsFollowing() const
{
    return m_bar && m_bar->GetButtonCheck(FollowCursor);
}

void CVQViewHisLog::SetFollowing(bool on)
{
    if (m_bar)
        m_bar->SetButtonCheck(FollowCursor, on);
}

void CVQViewHisLog::OnShowWindow(bool shown)
{
    if (!shown)
        m_content.ReleaseRequest();
    CVQView::OnShowWindow(shown);
}

void CVQViewHisLog::Clear()
{
    m_item.reset();
    m_diaryFile.clear();
    m_date = 0;
    m_title.SetWindowText(" ");
    ShowRelated(" ");
    m_content.ShowText(" ");
    m_bar->EnableButton(EditMode, false);
}

void CVQViewHisLog::ShowItem(const InfoItem& item, int sourceView, bool follow)
{
    if (!m_bar || (follow && !IsFollowing()))
        return;
    if (item.date < 0 || item.date >= kNoItemDate) {
        Clear();
        return;
    }
    m_sourceView = sourceView;
    if (item.typeCode == kDiaryItemType) {
        ShowDiary(item);
        return;
    }
    m_item = item;
    m_diaryFile.clear();
    m_bar->EnableButton(EditMode, false);
    ShowHeader(item);
    if (item.kind == kServerItem) {
        ShowServerItem(item);
        return;
    }
    const bool big5 = sourceView == kHongKongNewsViewId ||
                      ToUpper(item.filePath.view()).find(kHongKongNewsFolder) != std::string::npos;
    m_content.SetBig5Texts(big5);
    m_content.ShowItem(&item);
}

void CVQViewHisLog::ShowHeader(const InfoItem& item)
{
    ShowDate(item.date);
    m_title.SetWindowText(item.title.view());
    ShowRelated(" ");
}

void CVQViewHisLog::ShowDate(int date)
{
    m_date = date;
    m_datePicker.SetValue(date);
}

void CVQViewHisLog::ShowRelated(std::string_view related)
{
    m_related.SetWindowText(related);
    // The field is there for a diary entry's securities; other items have none.
    const bool shown = related != " ";
    m_bar->ShowButton(RelatedField, shown);
}

void CVQViewHisLog::ShowDiary(const InfoItem& item)
{
    m_security.code = item.subText.view();
    if (const std::string_view market = BoundedText(reinterpret_cast<const char*>(item.extra), sizeof item.extra);
        !market.empty())
        m_security.market = market;
    const std::string fileName(item.filePath.view());
    // The cursor resting on the same entry does not read it again.
    if (EqualsNoCase(fileName, m_diaryFile))
        return;
    const DiaryIndexRecord* indexed = DiaryIndex::Shared().Find(fileName);
    const auto record = indexed ? ReadDiary(fileName) : std::nullopt;
    // An entry that is not in the index leaves the one shown before.
    if (!record)
        return;
    m_item = item;
    m_diaryFile = fileName;
    ShowDate(record->header.date);
    m_title.SetWindowText(record->header.title);
    ShowRelated(record->header.relatedSecurities.empty() ? " " : record->header.relatedSecurities);
    m_content.SetBig5Texts(false);
    m_content.ShowText(record->content, IsDiaryPage(record->content));
    m_bar->EnableButton(EditMode, true);
}

void CVQViewHisLog::ShowServerItem(const InfoItem& item)
{
    // One item of the service at a time: a later one waits, and only the last of those that wait is kept.
    if (m_fetching) {
        m_queued = item;
        return;
    }
    Fetch(item);
}

void CVQViewHisLog::Fetch(const InfoItem& item)
{
    m_fetching = true;
    Post([this, item] {
        m_fetching = false;
        // An answer that another item waits behind is not shown: that one is.
        if (!m_queued)
            m_content.ShowItem(&item);
        if (m_queued)
            PostCommand(SendQueued);
    });
}

void CVQViewHisLog::EnterEditMode()
{
    if (m_diaryFile.empty())
        return;
    if (auto* diary = dynamic_cast<CVQSupWnd_HisLog*>(ActiveVQView(kDiaryViewId)))
        diary->EditEntryOf(m_diaryFile);
}

void CVQViewHisLog::PopupViewMenu()
{
    CMenu menu;
    menu.Add(ActivateNewsMenu, "新闻资讯");
    menu.Add(ActivateDiary, "股海日志");
    menu.Add(ActivateLinks, "信息链接");
    if (m_sourceView == kHongKongNewsViewId)
        menu.Add(ActivateHongKong, "香港联交所信息");
    menu.AddSeparator();
    menu.Add(Properties, "属性(&R)");
    if (!CVQInfoCenterResource::Instance().IsSharedDataMode()) {
        menu.AddSeparator();
        menu.Add(Refresh, "刷新(&F)");
    }
    m_bar->PopupVQToolBarMenu(*this, ActivateNews, menu);
}

bool CVQViewHisLog::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case ShowItemNow:
    case ShowItemAgain:
    case FollowItem:
        if (argument)
            ShowItem(*argument.As<const InfoItem*>(), m_sourceView, command == FollowItem);
        else if (command != FollowItem)
            Clear();
        return true;
    case SendQueued:
        if (m_queued) {
            const InfoItem next = *std::exchange(m_queued, std::nullopt);
            Fetch(next);
        }
        return true;
    case EditMode: EnterEditMode(); return true;
    case ActivateNews: PopupViewMenu(); return true;
    case ActivateNewsMenu: ActiveVQView(kNewsViewId); return true;
    case ActivateLinks:
        if (auto* links = dynamic_cast<CVQView_SeeMine*>(ActiveVQView(kInfoLinkViewId)))
            links->ShowSecurity(m_security.market.view(), m_security.code.view(), m_security.name.view());
        return true;
    case ActivateDiary: ActiveVQView(kDiaryViewId); return true;
    case ActivateHongKong: ActiveVQView(kHongKongNewsViewId); return true;
    case FollowCursor: return true;  // the button keeps its own check
    case Properties: m_content.ActivePropertyPage(); return true;
    case ContentPane::HtmlMode: m_content.ApplyDisplayMode(m_content.ToggledMode()); return true;
    case Refresh:
        if (m_item && m_item->kind != kServerItem)
            m_content.FetchAgain();
        return true;
    default: return CVQView::OnVQProcessor(command, argument);
    }
}

}  // namespace tt::info
