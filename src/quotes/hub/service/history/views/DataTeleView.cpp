/*
 * Hosts up to three pages under a banner and a tab strip, and passes the feed's commands on to
 * them. OnCreate makes the pages that the registry offers, so each page pointer may stay null and
 * is tested before use. SelectTab is where the chosen tab takes effect: it shows one list, hides
 * the others and lays them out. Ticks and boxes travel through m_settings, which is read before
 * the lists are built and written by SaveSettings.
 */
#include "quotes/hub/service/history/views/DataTeleView.h"

#include "base/Paths.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "frameworkapi/ui/DC.h"
#include "quotes/hub/feed/FeedService.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {
namespace {

/// The command of the Escape key.
constexpr UINT kHideCommand = 32212;
/// The feed asks the server list to be built again.
constexpr UINT kReloadServers = 11;
constexpr int kBannerHeight = 32, kBannerTextLeft = 48, kTabGap = 4;
constexpr int kBannerSteps = 10;
constexpr COLORREF kBannerBack = Color::White;

bool Offered(int key)
{
    // A missing registry entry counts as 1, so a page is offered unless it is switched off.
    return GetRegisterInt(kDataService, key, 1) != 0;
}

}  // namespace

CVQDataTeleView::CVQDataTeleView() = default;

CVQDataTeleView::~CVQDataTeleView() = default;

bool CVQDataTeleView::IsStandardMode() const
{
    const DataMode mode = DataService().Setup().mode;
    // In the three server modes the tabs do not react to clicks or Tab, the banner stays empty,
    // and the download and server pages get no feed commands.
    return mode != DataMode::DataServer && mode != DataMode::HongKongServer && mode != DataMode::ForexServer;
}

int CVQDataTeleView::OnCreate()
{
    if (CVQView::OnCreate() < 0)
        return -1;
    // Data coming down.
    m_banner = CBitmap::Sketch("*o 8,8 7,7; #FFFFFF; 8,3.5 8,11.5; 4.5,8.5 8,12 11.5,8.5", RGB(0, 90, 170),
                               {kBannerHeight - 4, kBannerHeight - 4});
    RegisterAccelerator(VK_ESCAPE, Modifier::None, kHideCommand);

    if (Offered(REGINT_DOWNLOAD_LIST_HBD)) {
        m_baseData = MakeWnd<CVQWndAutoDataList>();
        m_baseData->Create(DataUpdateText("基本资料下载"), this);
        m_baseData->onNextPage = [this] { SelectNextItem(); };
    }
    if (Offered(REGINT_DOWNLOAD_LIST_DAT)) {
        m_downloads = MakeWnd<CVQWndDownloadList>();
        m_downloads->Create(DataUpdateText("分析数据下载"), this);
        m_downloads->onNextPage = [this] { SelectNextItem(); };
        // The download page can ask for a save, which writes the state of both pages.
        m_downloads->onSave = [this] { SaveSettings(); };
    }
    if (Offered(REGINT_DOWNLOAD_LIST_SERVERS)) {
        m_servers = MakeWnd<CVQWndHQServerList>();
        m_servers->Create(DataUpdateText("行情服务器"), this);
        m_servers->onNextPage = [this] { SelectNextItem(); };
    }
    m_tabs.onSelect = [this](int) { SelectTab(); };
    BuildTabs();

    if (const auto stored = StoredPath(Engine().GetMDFPath_SaveData({}, 0, kTeleDataFolder) / "dlsave.sav"))
        m_settings.SetSaveDataFileName(*stored);
    // Values are registered before the read, which fills them, and each page uses its own numbers.
    // A page that was not made registers nothing.
    if (m_baseData) {
        m_settings.RegisterSaveData(1, m_baseData->autoDownload);
        m_settings.RegisterSaveDataAddress(2, m_baseData->selection, kMostSavedRows);
    }
    if (m_downloads) {
        m_settings.RegisterSaveData(11, m_downloads->autoDownload);
        m_settings.RegisterSaveDataAddress(12, m_downloads->selection, kMostSavedRows);
    }
    m_settings.ReadRegistSaveData();
    // The lists are built only after the read, because building takes the ticks from the loaded
    // selection.
    if (m_downloads)
        m_downloads->BuildMarketList();
    if (m_baseData)
        m_baseData->BuildBaseDataList();
    LayoutLists();
    return 0;
}

void CVQDataTeleView::BuildTabs()
{
    // This also runs when the language changes, so the old tabs go first and the view returns to
    // its first tab.
    m_tabs.DelAllItem();
    m_tabs.SetTabItemHeight(6);
    // The tabs stand in another order than the values of Page, so pages are found by item id and
    // not by position.
    if (m_servers)
        m_tabs.AddTabItem({.text = DataUpdateText("行情服务器"), .id = Servers});
    if (m_baseData)
        m_tabs.AddTabItem({.text = DataUpdateText("基本资料"), .id = BaseData});
    if (m_downloads)
        m_tabs.AddTabItem({.text = DataUpdateText("分析数据"), .id = Downloads});
    m_tabs.SetCurSel(0);
    SelectTab();
}

int CVQDataTeleView::CurrentPage() const
{
    // With no tab selected, the first one is asked.
    return m_tabs.GetTabItemID(std::max(m_tabs.GetCurSel(), 0));
}

void CVQDataTeleView::SelectPage(int page)
{
    m_tabs.SetCurSelTo(page);
    SelectTab();
}

void CVQDataTeleView::SelectTab()
{
    const int page = CurrentPage();
    const std::pair<CVQSelectList*, int> lists[] = {
        {m_baseData.get(), BaseData}, {m_downloads.get(), Downloads}, {m_servers.get(), Servers}};
    for (const auto& [list, id] : lists) {
        if (!list)
            continue;
        list->Show(id == page);
        // Only a visible view moves the focus, so building tabs in a hidden view does not take it
        // from another window.
        if (id == page && IsWindowVisible())
            list->SetFocus();
    }
    LayoutLists();
    Invalidate();
}

void CVQDataTeleView::SelectNextItem()
{
    if (!IsStandardMode() || m_tabs.GetItemCount() == 0)
        return;
    // The last tab leads back to the first: with three tabs, index 2 gives (2 + 1) % 3 = 0.
    m_tabs.SetCurSel((m_tabs.GetCurSel() + 1) % m_tabs.GetItemCount());
    SelectTab();
}

void CVQDataTeleView::LayoutLists()
{
    CRect area = GetClientRect();
    // All pages share the room below the banner and the tabs, so switching pages needs no other
    // sizes.
    area.top += kBannerHeight + m_tabs.GetTabHeight() + kTabGap;
    for (CWnd* list : std::initializer_list<CWnd*>{m_baseData.get(), m_downloads.get(), m_servers.get()}) {
        // Lists already in place are not moved again.
        if (list && list->GetWindowRect() != area)
            list->MoveWindow(area);
    }
}

void CVQDataTeleView::OnSize(CSize size)
{
    CVQView::OnSize(size);
    LayoutLists();
}

std::string CVQDataTeleView::BannerText()
{
    if (!IsStandardMode())
        return {};
    // The first state that applies is shown: a speed test hides a conversion, and a conversion
    // hides a download.
    const quotes::ServerList* servers = Feed().GetServerList();
    if (servers && servers->IsTesting())
        return DataUpdateText("正在进行优选站点速度检测......");
    if (m_downloads && m_downloads->IsConverting())
        return DataUpdateText("正在转换分析数据，请稍候......");
    if (m_downloads && m_downloads->IsDownloading()) {
        // The text grows by a character with every paint, and starts again after eleven.
        const std::string text = DataUpdateText("正在下载分析数据......");
        // The steps run from 0 to 10, so the cut length goes 2, 4, up to 22 and then back to 2.
        // This makes BannerText change state; call it once per paint.
        const int step = std::exchange(m_bannerStep, m_bannerStep >= kBannerSteps ? 0 : m_bannerStep + 1);
        return std::string(CutText(text, 2 * step + 2));
    }
    return {};
}

void CVQDataTeleView::OnPaint(CDC& dc)
{
    const CRect client = GetClientRect();
    dc.FillSolidRect({client.left, client.top, client.right, client.top + kBannerHeight}, kBannerBack);
    dc.DrawBitmap(CPoint{client.left + 8, client.top + 2}, m_banner);
    // The text is fetched once and kept, since asking again would advance the animation. A
    // conversion is written in blue, other states in red.
    if (const std::string text = BannerText(); !text.empty()) {
        dc.SelectObject(CFont(16, FontStyle::Regular, "宋体"));
        dc.TextOut(client.left + kBannerTextLeft, client.top + 8, text,
                   m_downloads && m_downloads->IsConverting() ? RGB(0, 0, 0xFF) : RGB(0xFF, 0, 0));
    }
    const int top = client.top + kBannerHeight;
    // The tabs get their place while painting, from the same banner height that LayoutLists uses.
    m_tabs.SetTabPos({client.left, top, client.right, top + m_tabs.GetTabHeight() + kTabGap});
    m_tabs.OnDraw(dc);
}

void CVQDataTeleView::OnLButtonDown(UINT flags, CPoint point)
{
    if (IsStandardMode())
        m_tabs.OnLButtonDown(point);
    CVQView::OnLButtonDown(flags, point);
}

bool CVQDataTeleView::OnCommand(UINT id, LPARAM argument)
{
    switch (id) {
    case UpdateListRead:
        // The base data may start by itself in every mode; the downloads react only in standard
        // mode.
        if (m_baseData)
            m_baseData->AutoStart();
        if (IsStandardMode() && m_downloads)
            m_downloads->RefreshLatestDates();
        return true;
    case MarketsClosed:
        if (IsStandardMode() && m_downloads)
            m_downloads->AutoStartAtClose();
        return true;
    case MarketsConnected:
        // Connected markets can change which rows the download list has to offer, so it is built
        // again.
        if (IsStandardMode() && m_downloads)
            m_downloads->BuildMarketList();
        return true;
    case kHideCommand: HideVQView(*this); return true;
    default: return CVQView::OnCommand(id, argument);
    }
}

bool CVQDataTeleView::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    // The hide command is handled here as well as in OnCommand, so either route closes the view.
    if (command == kHideCommand) {
        HideVQView(*this);
        return true;
    }
    if (command == kReloadServers && IsStandardMode() && m_servers) {
        m_servers->OnVQProcessor(CVQWndHQServerList::kUnlock, 0);
        return true;
    }
    return CVQView::OnVQProcessor(command, argument);
}

void CVQDataTeleView::OnOpenUserDocument()
{
    // The base-data list takes its ticks from the selection again.
    if (m_baseData)
        m_baseData->BuildBaseDataList();
}

void CVQDataTeleView::OnCloseUserDocument()
{
    SaveSettings();
}

void CVQDataTeleView::SaveSettings()
{
    // Each page first copies its ticks from the screen into the registered values; without this
    // step the file would get the old ones.
    if (m_baseData)
        m_baseData->OnBeforeSaveRegistSaveData();
    if (m_downloads)
        m_downloads->OnBeforeSaveRegistSaveData();
    SaveRegistSaveDataBehind(m_settings);
}

void CVQDataTeleView::OnChangeLanguage()
{
    // The tab texts are fetched anew here, while each list renews its own.
    BuildTabs();
    for (CVQSelectList* list :
         std::initializer_list<CVQSelectList*>{m_baseData.get(), m_downloads.get(), m_servers.get()}) {
        if (list)
            list->OnChangeLanguage();
    }
}

void CVQDataTeleView::OnActivateVQView(bool active)
{
    // Activation selects the current tab again, which also gives its list the focus.
    if (active)
        SelectTab();
}

}  // namespace tt::quotes
