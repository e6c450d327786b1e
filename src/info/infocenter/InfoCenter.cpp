/*
 * Runs the information module as one resource: it answers the program's information commands,
 * keeps the user's settings and news menu, and turns pushed broadcasts into messages. Commands
 * arrive through ResourceData and are looked up in a handler table that the constructor fills.
 * Opening a document reads the settings, then sets up the information service and builds the menu;
 * a file that arrives later builds the menu again through GetNewsFM. A broadcast goes from
 * PushMemInfo through the day's file to ShowMemInfo, and its message comes back through
 * OnProcessSystemMessage. Requests for files go through one hidden status window, and none is made
 * while the quote service shares its data.
 */
#include "info/infocenter/InfoCenter.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "frameworkapi/framework/ArchivesView.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/FirstScreen.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "frameworkapi/framework/VQWnd.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Menu.h"
#include "info/infocenter/BroadcastSettings.h"
#include "info/infocenter/BrowseView.h"
#include "info/infocenter/Emergencies.h"
#include "info/infocenter/InfoFiles.h"
#include "info/infocenter/MineStatus.h"
#include "info/infocenter/MiniInfo.h"
#include "info/infocenter/NavigationTree.h"
#include "info/infocenter/NewsView.h"
#include "info/infocenter/ScrollInfo.h"
#include "info/infocenter/SeeMine.h"
#include "info/infocenter/TextToHtml.h"
#include "info/infocenter/TodayList.h"
#include "info/infocenter/api/HongKongViews.h"
#include "info/infocenter/api/InfoCommands.h"
#include "info/infocenter/diary/DiaryFrame.h"
#include "info/infocenter/hongkong/AHTable.h"
#include "info/infocenter/hongkong/HongKongBase.h"
#include "info/infocenter/overlays/ChartInfo.h"
#include "info/infocenter/pricevolume/PriceVolumePanel.h"
#include "info/landingpage/api/StartPage.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Markets.h"

namespace tt::info {

namespace {

constexpr int kResourceId = 4020;
/// The application value that the quote service sets while it shares its data.
constexpr int kSharedDataMode = 81;
// These names do double duty: they are registered as message names, and ShowMemInfo puts them
// before the category in each message's name. OnProcessSystemMessage picks the view by that
// prefix, so neither may become the beginning of the other.
constexpr std::string_view kTodayInfo = "当日信息", kImportantInfo = "重要信息";
constexpr std::string_view kMessageSound = "vqconfig\\sound\\硬币落地.wav";
constexpr int kCutOffMinutes = 15;
constexpr int kNavigationPageId = 4068;
/// The menu of the information commands, which the information service's kinds join.
constexpr std::string_view kInformationMenu = "资讯";
// The service's kinds take consecutive commands from here, by their place in the list: the first
// is 0x480000, the third 0x480002. The numbers above must stay free for as many kinds as the
// service may have.
constexpr std::uint32_t kFirstServiceKindCommand = 0x480000;

/// Whether a home page runs the program: it then shows what the studio page, the monitor and the Hong Kong news
/// view would.
bool HasHomePage()
{
    // Starts at 0, so that an edition GetMode leaves unset counts as no home page. The other two
    // results are not wanted here.
    int edition = 0;
    startpage::GetMode(&edition, nullptr, nullptr);
    return edition != 0;
}

// The path is worked out anew at each call because it lies in the user's document folder.
std::string SettingsFile()
{
    return GetUserDocumentPath() + "\\VQMine1.Set";
}

/// The folders that the information files arrive in, made once the first screen is drawn.
constexpr std::string_view kInformationFolders[] = {
    "news\\nidx_sz",           "news\\nidx_sh",           "news\\nidx_pt",           "news\\nidx_sp",
    "news\\nidx_hi",           "news\\nidx_hk",           "basedata\\info\\info_sz", "basedata\\info\\info_sh",
    "basedata\\info\\info_pt", "basedata\\info\\info_sp", "basedata\\info\\info_hj", "basedata\\info\\info_hi",
    "basedata\\info\\info_hk", "basedata\\info\\link_sz", "basedata\\info\\link_sh", "basedata\\info\\link_pt",
    "basedata\\info\\link_sp", "basedata\\info\\link_hj", "basedata\\info\\link_hi", "basedata\\info\\link_hk",
    "basedata\\fund\\fund_hj", "basedata\\fund\\fund_sz", "basedata\\fund\\fund_sh", "basedata\\fund\\fund_pt",
    "basedata\\fund\\fund_sp", "basedata\\fund\\fund_hi", "basedata\\fund\\fund_hk",
};

void MakeInformationFolders()
{
    // The result is dropped on purpose: a folder that can't be made does not keep the rest from
    // being tried.
    for (const std::string_view folder : kInformationFolders)
        (void)CreateFolder(DataPath(folder));
}

// Null for a window of another class as well as for no window, so the result can be stored without
// a further check.
CVQWnd_MiniInfo* TheMonitor(CVQWnd* window)
{
    return dynamic_cast<CVQWnd_MiniInfo*>(window);
}

}  // namespace

// Works through seconds, because hhmmss can't be subtracted directly. For 93000 and 15 minutes,
// 34200 - 900 = 33300 seconds, which is 91500. For 1000, ten past midnight, 600 - 900 is below
// zero and the result is -1, not a time of the day before.
int MinutesBefore(int time, int minutes)
{
    const int seconds = TimeToSeconds(time) - minutes * 60;
    return seconds < 0 ? -1 : SecondsToTime(seconds);
}

// Each Serve makes one entry of the table that ResourceData searches. Many handlers capture
// `this`, so the object has to stay at its address for as long as the table is used. They read the
// members when a command comes, not when the table is built, so they see the current menu and
// settings.
CVQInfoCenterResource::CVQInfoCenterResource()
    : m_handlers{
          IsServerMode.Serve([this] { return m_sources.IsServerMode(); }),
          GetInfoKinds.Serve([this] { return m_sources.Kinds(); }),
          ReadInfoFile.Serve([](char kind, std::string_view serverPath) {
              // A server path that has no local file gives an empty list, the same as a file
              // without items.
              const std::optional<Path> file = LocalFile(serverPath);
              return file ? LoadInfoItems(kind, *file, serverPath) : std::vector<InfoItem>();
          }),
          QueryKindItems.Serve([this](const KindItemsQuery& query) { return KindItems(query); }),
          QueryInfo.Serve([this](std::string_view kindId, std::string_view infoId) {
              // A failed query gives an empty text; the caller does not learn the reason.
              Result<std::string> text = m_sources.Client().QueryInfoContent(kindId, infoId);
              return text ? std::move(*text) : std::string();
          }),
          QueryInfoPage.Serve([this](std::string_view kindId, std::string_view infoId) {
              InfoServerClient& client = m_sources.Client();
              Result<std::string> text = client.QueryInfoContent(kindId, infoId);
              if (!text)
                  return std::string();
              // Text without "<IMG" goes back as it came. Only text with it costs the further call
              // to GetHtmlGraph.
              return text->find("<IMG") == std::string::npos ? std::move(*text) : client.GetHtmlGraph(*text, infoId);
          }),
          TextPage.Serve([](const TextPageRequest& request) {
              const PageStyle style{.font = request.font,
                                    .currentCode = request.currentCode,
                                    .currentName = request.currentName,
                                    .highlight = request.highlight};
              return SetTxtForIE(request.text, SecuritiesNamedIn(request.text), style);
          }),
          ShowInfoItem.Serve([](const ItemOfSecurity& shown) {
              if (ActiveVQView(kBrowseViewId))
                  ShowInBrowseView(shown.item, {shown.market, shown.code});
          }),
          GetInfoLogin.Serve([this] {
              return KrvBranch{m_sources.Client().Service().name, m_sources.Client().BranchCode()};
          }),
          GetIndexSlots.Serve(
              [this] { return m_sources.IsServerMode() ? m_sources.Slots() : std::vector<InfoIndexSlot>(); }),
          GetIndexStates.Serve([this] {
              // One state for each slot, in the order of the slots, so a position here is the same
              // position in GetIndexSlots.
              std::vector<std::uint8_t> states;
              for (const InfoIndexSlot& slot : m_sources.Slots())
                  states.push_back(slot.state);
              return states;
          }),
          RequestIndex.Serve([this](int kindPosition, int marketIndex) {
              const DateTime now = Clock::Now();
              // The last argument turns hhmmss into minutes since midnight: 143025 gives 14 * 60 +
              // 30 = 870.
              return m_sources.RequestInfoIndex(kindPosition, marketIndex, quotes::GetMarketFlag(marketIndex), 10,
                                                now.time / 10000 * 60 + now.time / 100 % 100);
          }),
          ClipDialog.Serve([](const cliprecords::ClipRequest& request) {
              return cliprecords::RunClipRecordsDialog(request, GetVQMainFrame());
          }),
          MemInfoSettings.Serve([] {
              CVQDialog_UserSetMemInfo dialog;
              dialog.DoModal(GetVQMainFrame());
          }),
          GetNewsSets.Serve([this] { return m_menu.newsSets; }),
          GetMenuFileEntries.Serve([this] { return m_menu.menuFileEntries; }),
          GetDefaultLinks.Serve([this] { return m_menu.links; }),
          GetMyLinks.Serve([this] { return m_settings.myLinks; }),
          GetMySearches.Serve([this] { return m_settings.searches; }),
          GetInfoDefs.Serve([this] { return m_menu.kinds; }),
          GetViewFlags.Serve([this] {
              // Bit n stands for mark n and is set only when the stored value is exactly 1. With
              // marks 0 and 2 on, the result is 1 + 4 = 5.
              std::uint32_t bits = 0;
              for (int mark = 0; mark < kChartMarks; ++mark)
                  bits |= m_settings.chartMarks[mark] == 1 ? 1u << mark : 0;
              return bits;
          }),
          ToggleViewFlag.Serve([this](int markPlusOne) {
              // Marks are counted from 1 here but from 0 in the settings, so 3 switches
              // chartMarks[2]. A number outside 1 to kChartMarks changes nothing.
              if (markPlusOne >= 1 && markPlusOne <= kChartMarks) {
                  std::int32_t& mark = m_settings.chartMarks[markPlusOne - 1];
                  // Whatever is not 1 counts as off, so a stored value other than 0 or 1 is
                  // switched on first.
                  mark = mark == 1 ? 0 : 1;
              }
          }),
          GetOptionValue.Serve([this] { return m_settings.keyMode; }),
          SetOptionValue.Serve([this](int mode) { m_settings.keyMode = mode; }),
          GetCurrentKind.Serve([this] { return m_settings.currentKind; }),
          GetInfoLinkChoices.Serve([this] { return LinkChoices(); }),
          GetInfoSources.Serve([this] { return m_infoSources; }),
          SetCurrentKind.Serve([this](int kind) { m_settings.currentKind = kind; }),
          ToggleMonitor.Serve([this] { ToggleMonitorStrip(); }),
          IsMonitorVisible.Serve([this] { return Monitor() && Monitor()->IsWindowVisible(); }),
          ShowNews.Serve([](const NewsRequest& request) {
              // The cast also covers a view that could not be had; the request is then dropped.
              if (auto* view = dynamic_cast<CVQInfoCenterSuperWnd*>(GetVQView(kNewsViewId)))
                  view->OnNewsFunction(request);
          }),
          ShowTodayInfo.Serve([this](const TodayInfoRequest& request) { ShowTodayList(request); }),
          GetTreeSelection.Serve([this] {
              // Null references go first, since front() is used without a check. The answer points
              // into the first tree left, so it must not be kept beyond that tree's life.
              std::erase(m_trees, nullptr);
              return m_trees.empty() ? NavigationNodes()
                                     : NavigationNodes{&m_trees.front()->Tree(), m_trees.front()->NewsChannelNodes()};
          }),
          ShowInfoLink.Serve([](InfoViewFunction function) {
              auto* links = dynamic_cast<CVQView_SeeMine*>(FindVQView(kInfoLinkViewId));
              if (links && function == InfoViewFunction::LinkSettings)
                  links->List().PostMessage(WM_VQPROCESSOR, kSettingsCommand);
          }),
          DiaryViewCommand.Serve([](InfoViewFunction function) {
              // The diary's own commands: a new entry, and editing the current one.
              constexpr std::pair<InfoViewFunction, UINT> kDiaryCommands[] = {
                  {InfoViewFunction::NewDiary, CVQSupWnd_HisLog::NewEntry},
                  {InfoViewFunction::EditDiary, CVQSupWnd_HisLog::EditEntry},
              };
              // Only a diary view that is found gets the command. It is posted, so it is handled
              // after this call has returned.
              CVQView* diary = FindVQView(kDiaryViewId);
              const auto found = std::ranges::find(kDiaryCommands, function, &std::pair<InfoViewFunction, UINT>::first);
              if (diary && found != std::end(kDiaryCommands))
                  diary->PostMessage(WM_VQPROCESSOR, found->second);
          }),
          {MINE_PUSH_MEMINFO,
           [this](const ResourceCommand& command) {
               // The length is checked before the cast: a negative one would become a huge
               // std::size_t. An empty push is ignored without an error.
               if (command.buffer && command.length > 0)
                   PushMemInfo(command.wParam.Int(),
                               {command.buffer.As<const std::uint8_t*>(), static_cast<std::size_t>(command.length)});
               return CommandValue();
           }},
          {MINE_RESET,
           [this](const ResourceCommand& command) {
               ResetInformation(command.wParam.As<std::uint32_t>());
               return CommandValue();
           }},
      }
{
    m_today = Clock::Today();
    // Gives the cut-off a usable value before the first document; OnOpenUserDocument sets it
    // again.
    m_cutOff = MinutesBefore(Clock::TimeOfDay(), kCutOffMinutes);
}

CVQInfoCenterResource::~CVQInfoCenterResource()
{
    // The charts outlive no plug-in, but a template must not outlive its code.
    UnregisterChartOverlays();
}

// Gives each choice the number that `currentKind` stores. Three sources get 1, 2 and 3, while the
// service's first kind gets kFirstServerPosition however few sources there are, so a stored
// service position does not shift when a source is added.
std::vector<InfoLinkChoice> CVQInfoCenterResource::LinkChoices() const
{
    std::vector<InfoLinkChoice> choices;
    // The installation's sources take the positions below the service's.
    const auto ownSources = std::min<std::size_t>(m_infoSources.size(), InfoSources::kFirstServerPosition - 1);
    for (std::size_t place = 0; place < ownSources; ++place)
        choices.push_back({static_cast<int>(place) + 1, m_infoSources[place].name.str()});
    // Outside server mode the service's positions are left out altogether.
    if (!m_sources.IsServerMode())
        return choices;
    const auto kinds = std::min<std::size_t>(m_sources.Kinds().size(), InfoSources::kKindPositions);
    for (std::size_t place = 0; place < kinds; ++place)
        choices.push_back({InfoSources::kFirstServerPosition + static_cast<int>(place), m_sources.Kinds()[place].name});
    return choices;
}

// Settles everything that depends on the settings now and returns a function that holds copies.
// That function may run on another thread, so it must not touch the members, which the user or an
// arriving file can change meanwhile.
CVQInfoCenterResource::LinkInfoRead CVQInfoCenterResource::LinkInfoReader(const NewsSecurity& security,
                                                                          DateFilter filter, bool marked) const
{
    const int position = m_settings.currentKind;
    const bool known = position == kLinkPosition || (position > 0 && position <= std::ssize(m_infoSources));
    // Source positions start at 1 and `overlayKind` at 0, hence the + 1: with overlayKind 1 the
    // overlay already shows position 2, and nothing is read for it. An empty function tells the
    // caller that there is nothing to read.
    if (!known || position == m_settings.overlayKind + 1)
        return {};
    if (position == kLinkPosition) {
        const LinkMarks marks{m_settings.chartMarks[KLineNotices] == 1, m_settings.chartMarks[KLineOtherInfo] == 1};
        return [security, filter, marked, marks](const FileRequester& request) {
            return LoadLinkItems(security, filter, marked, marks, request);
        };
    }
    // The file is named here: the name asks the quote service for the security's market and type.
    const InfoSourceRecord& source = m_infoSources[position - 1];
    std::string path = SourceItemsFile(source, security, marked ? SourceFile::B : SourceFile::A);
    if (path.empty())
        return {};
    // `source` is captured as a copy of the record, because LoadInfoSourceFile replaces the table
    // that the reference points into.
    return [source, path = std::move(path), filter](const FileRequester& request) {
        // Reads what is on disk first and then names the file, so the chart gets its present items
        // without waiting for the newer file.
        std::vector<InfoItem> items = ReadSourceItems(source, path, filter);
        request(path, true);
        return items;
    };
}

// `request` is both input and output: the caller's earlier request is handed over and the new one
// takes its place. It is left as it was when there is no window, no status window, or the data is
// shared.
void CVQInfoCenterResource::RequestLinkInfoFile(const NewsSecurity& security, std::string_view storedPath,
                                                bool titleFile, HWND window, quotes::RequestId& request)
{
    if (!window || IsSharedDataMode() || !Status())
        return;
    // Hong Kong files are asked for under a prefixed name, so the path x becomes "HK:x"; the path
    // the caller reads from stays without it.
    const std::string asked = security.market == "HK" ? "HK:" + std::string(storedPath) : std::string(storedPath);
    request = Status()->Request(window, request, asked, titleFile);
}

// Replaces the whole table, so references to its rows end here, and a source's position follows
// its place in the new file. Without a local path an empty image is parsed; when reading fails the
// table is emptied.
void CVQInfoCenterResource::LoadInfoSourceFile(bool request)
{
    const auto local = LocalFile(kInfoSourceFile);
    const Result<Bytes> image = local ? ReadFile(*local) : Result<Bytes>(Bytes());
    m_infoSources = image ? ParseInfoSources(*image) : std::vector<InfoSourceRecord>{};
    if (request && !IsSharedDataMode())
        if (CVQWnd_MineStatus* status = Status())
            status->RequestOwnFile(kInfoSourceFile);
}

std::vector<InfoItem> CVQInfoCenterResource::KindItems(const KindItemsQuery& query)
{
    // Must come before the query, which indexes subKinds with this number.
    if (query.subKind >= query.kind.subKinds.size())
        return {};
    Result<std::vector<InfoItem>> items =
        m_sources.Client().QueryInfoIndexList({.kindId = query.kind.id,
                                               .market = query.market.str(),
                                               .code = query.code.str(),
                                               .type = query.kind.subKinds[query.subKind].id.str()});
    if (!items) {
        // A failed query is logged and gives an empty list, so callers see no difference from a
        // kind without items.
        LogError("%s", items.Reason());
        return {};
    }
    // The lists show the kind in place of a path.
    for (InfoItem& item : *items)
        item.filePath = query.kind.name;
    return std::move(*items);
}

CVQInfoCenterResource& CVQInfoCenterResource::Instance()
{
    // The cast is not checked: it relies on the resource being registered under kResourceName with
    // this class, as the plug-in entry at the end does.
    return static_cast<CVQInfoCenterResource&>(*GetResourceClass(kResourceName));
}

bool CVQInfoCenterResource::IsSharedDataMode() const
{
    return GetApplicationInt(kSharedDataMode) != 0;
}

CVQWnd_MineStatus* CVQInfoCenterResource::Status()
{
    // Tried again at each call while there is no window, so a call made too early does no lasting
    // harm. Callers still have to check for null.
    if (!m_status) {
        if (auto* status =
                dynamic_cast<CVQWnd_MineStatus*>(AddTeleMonitorWnd(RuntimeClassOf<CVQWnd_MineStatus>(), 0))) {
            status->ShowWindow(false);
            m_status = status;
        }
    }
    return m_status;
}

CVQWnd_MiniInfo* CVQInfoCenterResource::Monitor() const
{
    return m_monitor;
}

CVQKrvPrice_MineList* CVQInfoCenterResource::TodayList() const
{
    return m_todayList.get();
}

void CVQInfoCenterResource::ShowTodayList(const TodayInfoRequest& request)
{
    // Hiding keeps the window and its object, so the next show can use them again.
    if (!request.show) {
        if (m_todayList)
            m_todayList->ShowWindow(false);
        return;
    }
    if (!request.parent || request.code.empty() || request.market.empty())
        return;
    // A chart that held the list took its window along when it closed.
    if (!m_todayList || !m_todayList->GetSafeHwnd()) {
        auto list = MakeWnd<CVQKrvPrice_MineList>();
        CVQMainFrame* frame = GetVQMainFrame();
        // The new list replaces the held one only once its window exists; a failure here leaves
        // the member unchanged and the next request tries again.
        if (!frame || !list->Create(frame, {}, WS_CHILD, kTodayListId))
            return;
        list->SetWindowText("当日信息");
        m_todayList = std::move(list);
    }
    m_todayList->ShowAt(request.at, *request.parent, request.code.view(), request.market.view(), request.startDate);
}

void CVQInfoCenterResource::ToggleMonitorStrip()
{
    // Without a strip, as beside a home page, neither the window nor the stored choice changes.
    // The choice reaches the settings file when the document closes.
    if (CVQWnd_MiniInfo* monitor = Monitor()) {
        const bool show = !monitor->IsWindowVisible();
        monitor->ShowWindow(show);
        m_settings.monitor.shown = show ? 1 : 0;
    }
}

CommandValue CVQInfoCenterResource::ResourceData(const ResourceCommand& command)
{
    return ServeCommand(m_handlers, command);
}

bool CVQInfoCenterResource::OnCreate()
{
    return true;
}

void CVQInfoCenterResource::OnInitResource()
{
    const DockViewInfo views[] = {
        {.id = kNewsViewId,
         .title = "新闻资讯",
         .viewClass = RuntimeClassOf<CVQInfoCenterSuperWnd>(),
         .size = {900, 620}},
        {.id = kInfoLinkViewId,
         .title = "信息链接",
         .viewClass = RuntimeClassOf<CVQView_SeeMine>(),
         .size = {700, 500}},
        {.id = kTodayInfoViewId,
         .title = "当日信息",
         .viewClass = RuntimeClassOf<CVQView_SeeMine>(),
         .size = {700, 500}},
        {.id = kImportantInfoViewId,
         .title = "重要信息",
         .viewClass = RuntimeClassOf<CVQView_Emergencies>(),
         .place = DockPlace::ScreenCorner,
         .size = {330, 180}},
    };
    // Two of these views share the class CVQView_SeeMine, so the view id is what tells them apart.
    for (const DockViewInfo& view : views)
        LoadDockView(view);
    RegisterDiary();
    RegisterBrowseView();
    RegisterPriceVolumePanel();
    // Beside a home page the Hong Kong news has no view of its own.
    if (!HasHomePage())
        LoadDockView({.id = kHongKongNewsViewId,
                      .title = "香港联交所信息",
                      .viewClass = RuntimeClassOf<CVQView_SeeMine>(),
                      .size = {700, 500}});
    RegisterChartOverlays();
    // A page of the user's own may hold the headline ticker; the Hong Kong module hosts these by name.
    RegistVQWndTemplate("CVQView_ScrollInfo", RuntimeClassOf<CVQView_ScrollInfo>());
    RegistVQWndTemplate(kHongKongBaseTemplate, RuntimeClassOf<CVQView_HKBase>());
    RegistVQWndTemplate(kHongKongNewsTemplate, RuntimeClassOf<CVQView_HKNews>());
    RegistVQWndTemplate(kLatestNewsTemplate, RuntimeClassOf<CVQView_LatestNews>());
    RegistVQWndTemplate(kAHTableTemplate, RuntimeClassOf<CVQList_AHTable>());
    RegistVQWndTemplate(kNewsMarqueeTemplate, RuntimeClassOf<CVQView_ScrollInfo>());
    // The same names and resource name are used in ShowMemInfo, so a message raised there finds
    // this entry and its sound.
    for (const std::string_view name : {kTodayInfo, kImportantInfo})
        RegistSystemMessage(kResourceName, name, "打开", kMessageSound);
    AddResourceAppStudioMenu(kResourceName, kInformationMenu);
    // The strip can be hidden from its own menu: here it comes back.
    SetMainFramePopupMenu("查看", "资讯监视", [] { ToggleMonitor(); });
}

void CVQInfoCenterResource::GetResourceAppStudioMenu(std::string_view name, CMenu& menu)
{
    const std::vector<InfoKindRow>& kinds = m_sources.Kinds();
    // Other menus of the program come through here too, hence the test of the name. Without kinds,
    // neither the separator nor an empty submenu is added.
    if (name != kInformationMenu || kinds.empty())
        return;
    menu.AddSeparator();
    CMenu& service = menu.AddPopup("资讯服务");
    for (std::size_t kind = 0; kind < kinds.size(); ++kind)
        service.Add(kFirstServiceKindCommand + static_cast<std::uint32_t>(kind), kinds[kind].name);
}

void CVQInfoCenterResource::DoResourceAppStudioMenu(std::uint32_t command)
{
    // For a command below the base the unsigned subtraction wraps round, so the test below looks
    // at the command itself first. The second test covers a list that has become shorter since the
    // menu was built: 0x480002 gives 2, which needs at least three kinds.
    const std::uint32_t kind = command - kFirstServiceKindCommand;
    if (command < kFirstServiceKindCommand || kind >= m_sources.Kinds().size())
        return;
    if (auto* view = dynamic_cast<CVQInfoCenterSuperWnd*>(ActiveVQView(kNewsViewId)))
        view->ShowServiceKind(static_cast<int>(kind));
}

// Reading and writing use the same registration of the fields, so both follow one layout. The
// settings have to be complete in `m_settings` before a call with `save`.
bool CVQInfoCenterResource::SetRegisttSaveData(bool save)
{
    CVQDataChannelCtrl channel(SettingsFile());
    m_settings.Register(channel);
    if (save)
        return SaveRegistSaveDataBehind(channel);
    const bool read = channel.ReadRegistSaveData();
    // The overlay kind is the charts' to choose anew in every document.
    m_settings.overlayKind = kOverlayKind;
    return read;
}

void CVQInfoCenterResource::OnOpenUserDocument()
{
    m_today = Clock::Today();
    m_cutOff = MinutesBefore(Clock::TimeOfDay(), kCutOffMinutes);
    // Reset before reading, so that nothing of the previous document remains where the file has no
    // value.
    m_settings = {};
    // A settings file that was read counts as the user's choice of categories, even when its list
    // is empty. Only without one does SetUserMemInfoDefaultKind fill the list.
    m_categoriesChosen = SetRegisttSaveData(false);
    // Files that arrive make their folder as they are written; the rest are there before the user's first key.
    if (!IsSharedDataMode())
        AfterFirstScreen(MakeInformationFolders);
    // The branch's information service, once a run: its queries go through the status window, so that the document
    // opens without waiting for them, and the kinds and the branch's links come with the answers.
    const auto post = [this](StatusCommand command, LPARAM value) {
        CVQWnd_MineStatus* status = Status();
        return status && status->PostMessage(WM_VQPROCESSOR, command, value);
    };
    // Has to be set before InitInfoSettings, whose steps are to go through it. Kind and market
    // travel in one number, kind * kFetchKindFactor + market, which can be taken apart again only
    // while the market stays below the factor.
    m_sources.SetDeferrer(
        {.start = [post](DeferredStep step) { return post(kQueryInfoService, static_cast<LPARAM>(step)); },
         .fetch = [post](int kind, int market) { return post(kFetchInfoIndex, kind * kFetchKindFactor + market); }},
        [this] {
            m_branchLinks = m_sources.ReadBranchLinkIndex();
            GetNewsFM();
        });
    m_sources.InitInfoSettings();
    // Builds the menu at once from the files at hand; the callback above builds it again with the
    // branch's links.
    GetNewsFM();
}

void CVQInfoCenterResource::OnAfterOpenUserDocument()
{
    Status();
    const bool homePage = HasHomePage();
    if (CVQArchivesView* studio = GetArchivesView(); studio && !homePage)
        studio->AddArchivesWnd({.id = kNavigationPageId,
                                .label = "信息",
                                .title = "信息导航(双击信息名称切换到对应信息)",
                                .windowClass = RuntimeClassOf<CVQInfoCenterTreeView>()});
    // Made once and kept for later documents, which only load its content again. The width comes
    // from the settings, so they must have been read by now.
    if (!m_monitor && !homePage)
        m_monitor = TheMonitor(AddTeleMonitorWnd(RuntimeClassOf<CVQWnd_MiniInfo>(), m_settings.monitor.width));
    if (CVQWnd_MiniInfo* monitor = Monitor()) {
        monitor->LoadContent();
        monitor->ShowWindow(m_settings.monitor.shown != 0);
    }
    if (!IsSharedDataMode())
        quotes::RequestDayInfo();
}

void CVQInfoCenterResource::OnCloseUserDocument()
{
    // The width is taken before saving, since the next call writes the settings as they stand.
    if (CVQWnd_MiniInfo* monitor = Monitor())
        m_settings.monitor.width = monitor->GetClientRect().Width();
    SetRegisttSaveData(true);
    ForgetDiary();
}

// The order matters: the branch's links replace those of the new menu, the default categories are
// taken from its kinds, and the trees are built from the result. Only then are the files asked
// for. Their arrival leads back here through OnFileArrived, so the requests must stay limited to
// files that are due, or the two would keep each other going.
void CVQInfoCenterResource::GetNewsFM()
{
    LoadInfoSourceFile(true);
    m_menu = BuildNewsMenu([](int set) { return quotes::GetNewsSetTitle(set); });
    if (!m_branchLinks.empty())
        m_menu.links = m_branchLinks;
    // The categories that broadcasts pass by default come with the kind table.
    SetUserMemInfoDefaultKind();
    RebuildTrees();
    if (CVQWnd_MineStatus* status = Status()) {
        for (const std::string_view file : {kInfoDefFile, kNewsMenuFile, kNewsSetFile, kTransferFile})
            status->RequestOwnFile(file);
        // The brokers' files are known only from the menu just built, so a broker that a new file
        // brings is asked for on the next pass.
        for (const BrokerTransfer& broker : m_menu.transfers)
            status->RequestOwnFile(broker.IndexFile());
    }
}

void CVQInfoCenterResource::AddTree(CVQInfoCenterTreeView& tree)
{
    std::erase(m_trees, nullptr);
    m_trees.emplace_back(&tree);
}

void CVQInfoCenterResource::RebuildTrees()
{
    // A tree whose reference has become null is dropped here, so Build is called only on those
    // that remain.
    std::erase(m_trees, nullptr);
    for (CVQInfoCenterTreeView* tree : m_trees)
        tree->Build();
}

void CVQInfoCenterResource::ReloadInformation()
{
    // The path is not used there, so an empty one is enough to build the menu and tell the news
    // view.
    OnFileArrived({});
    if (CVQWnd_MiniInfo* monitor = Monitor())
        monitor->MarkForReload();
}

void CVQInfoCenterResource::OnFileArrived(std::string_view)
{
    // The status window asks only for the files of the menu and the sources'.
    GetNewsFM();
    // Only a news view that is found is told, by a posted message, so its reload does not run
    // inside the handling of the arrival.
    if (CVQView* news = FindVQView(kNewsViewId))
        news->PostMessage(WM_VQPROCESSOR, kReloadInformation);
}

void CVQInfoCenterResource::RequestMarkFile(std::string_view storedPath)
{
    // A path is asked for again no sooner than the status window's throttle lets it.
    constexpr std::size_t kMostMarkFiles = 40;
    CVQWnd_MineStatus* status = IsSharedDataMode() ? nullptr : Status();
    if (!status)
        return;
    // At 40 paths a new one releases and forgets all the others, while a path already in the table
    // never causes this. The 41st path is then the only entry; answers to the forgotten requests
    // no longer count.
    if (m_markRequests.size() >= kMostMarkFiles && !m_markRequests.contains(std::string(storedPath))) {
        for (auto& [path, request] : m_markRequests)
            quotes::ReleaseRequest(request);
        m_markRequests.clear();
    }
    // A known path keeps its earlier request, which is handed to Request and replaced by the
    // result; a new path starts with kNoRequest.
    quotes::RequestId& request = m_markRequests.try_emplace(std::string(storedPath), quotes::kNoRequest).first->second;
    request = status->Request(status->GetSafeHwnd(), request, storedPath, true);
}

bool CVQInfoCenterResource::OnMarkFileArrived(quotes::RequestId request)
{
    // kNoRequest is refused first, because a path in the table may hold that value and would
    // otherwise match. The entry stays after a match, so a further answer to the same request
    // counts too.
    if (request == quotes::kNoRequest ||
        std::ranges::none_of(m_markRequests, [&](const auto& each) { return each.second == request; }))
        return false;
    ++m_markFilesRevision;
    CVQKChartInfo::RepaintLateMarks();
    return true;
}

void CVQInfoCenterResource::ResetInformation(std::uint32_t flags)
{
    // Takes the member rather than Status(), so a reset does not create the window. Without one
    // there are no requests to forget.
    CVQWnd_MineStatus* status = m_status;
    if (!status)
        return;
    status->ForgetRequests();
    // The reload goes first: the Hong Kong files are asked for into the rebuilt tables.
    if (flags & kResetMarkets)
        status->PostMessage(WM_VQPROCESSOR, kReloadInformation, 0);
    if (flags & kResetHongKong)
        status->PostMessage(WM_VQPROCESSOR, kRequestHongKongFiles, static_cast<LPARAM>(flags));
}

bool CVQInfoCenterResource::AddToEmergenciesPack(const InfoItem& item)
{
    // The file path is the identity of an item: the first one stays, and a later one with the same
    // path is refused even when its text differs.
    if (std::ranges::any_of(m_emergencies, [&](const InfoItem& each) { return each.filePath == item.filePath; }))
        return false;
    m_emergencies.push_back(item);
    return true;
}

bool CVQInfoCenterResource::CheckUserSetMemInfo(const MemInfoPacket& packet) const
{
    // These two kinds pass whatever the user has set.
    if (packet.head.kind == 2 || packet.head.kind == 3)
        return true;
    if (std::ranges::any_of(m_settings.broadcastCategories,
                            [&](const InfoDefRecord& kind) { return kind.caption.view() == packet.category; }))
        return true;
    // The user's own codes are a second way in, open only when switched on. One code of the packet
    // is enough, but market and code must both match, as the same code can occur in two markets.
    if (!m_settings.ownCodes)
        return false;
    return std::ranges::any_of(packet.codes, [&](const BroadcastCode& code) {
        return std::ranges::any_of(m_settings.broadcastCodes, [&](const BroadcastCode& own) {
            return own.market == code.market && own.code == code.code;
        });
    });
}

void CVQInfoCenterResource::SetBroadcastCategories(std::vector<InfoDefRecord> categories)
{
    m_settings.broadcastCategories = std::move(categories);
    m_categoriesChosen = true;
}

void CVQInfoCenterResource::SetUserMemInfoDefaultKind()
{
    if (m_categoriesChosen)
        return;
    m_settings.broadcastCategories = m_menu.KindsOf(InfoDefRecord::kCategory);
    // An empty kind table leaves the flag false, so a later GetNewsFM tries again once the table
    // has arrived. After the first non-empty list the defaults are settled.
    m_categoriesChosen = !m_settings.broadcastCategories.empty();
}

void CVQInfoCenterResource::PushMemInfo(int date, ByteView bytes)
{
    // Checked before anything is written, so bytes that don't parse never reach the day's file.
    if (!MemInfoPacket::Parse(bytes))
        return;
    // Here the other program keeps the file, so the packet is shown without being stored.
    if (IsSharedDataMode())
        return ShowMemInfo(bytes);
    if (const auto file = ResolveNewsPath(kBroadcastFile))
        m_broadcasts.Append(*file, date, bytes, Clock::Today(),
                            [this, packet = ToBytes(bytes)] { ShowMemInfo(packet); });
}

std::optional<BroadcastDay> CVQInfoCenterResource::TodaysBroadcasts(std::function<void()> loaded)
{
    const auto file = ResolveNewsPath(kBroadcastFile);
    if (!file)
        return std::nullopt;
    // Another program keeps the shared file: it is read where it lies.
    return IsSharedDataMode() ? ReadBroadcastFile(*file) : m_broadcasts.Day(*file, std::move(loaded));
}

void CVQInfoCenterResource::ShowMemInfo(ByteView bytes)
{
    const auto packet = MemInfoPacket::Parse(bytes);
    if (!packet)
        return;
    // Counts each packet that parses, before any setting is looked at, so views that compare the
    // count also notice broadcasts that raise no message.
    ++m_packets;
    if (CVQWnd_MiniInfo* monitor = Monitor())
        monitor->AddPacket(*packet);

    const int today = Clock::Today();
    SystemMessage message{.kind = packet->head.kind, .packet = ToBytes(bytes)};
    // Important information of today or later raises its message without regard to the user's
    // categories and the cut-off. The message is raised even when the item was already in the
    // list, as the result of the add is not used.
    if (packet->head.date >= today && packet->IsEmergenciesMsg()) {
        AddToEmergenciesPack(packet->MemInfoMakeToPack());
        message.name = Format("%s;%s", kImportantInfo, packet->category);
        message.text = packet->MessageText();
        SetSystemMessage(kResourceName, std::move(message));
        return;
    }
    const CVQView* active = GetActiveVQView();
    // No message is raised while the user is looking at the view that it would open.
    const bool watching = active && active->GetViewID() == kTodayInfoViewId;
    // With a cut-off of 91500, a packet of today at 91501 is fresh and one at 91500 is not, which
    // keeps older broadcasts from raising messages when they come in late. A cut-off of -1 lets
    // through all of today's.
    const bool fresh = packet->head.date > today || (packet->head.date == today && packet->head.time > m_cutOff);
    if (watching || !fresh || !CheckUserSetMemInfo(*packet))
        return;
    message.name = Format("%s;%s", kTodayInfo, packet->category);
    message.text = packet->MessageText();
    SetSystemMessage(kResourceName, std::move(message));
}

void CVQInfoCenterResource::OnProcessSystemMessage(const SystemMessage& message)
{
    // The message carries the packet's bytes, so the item is made again from them and does not
    // depend on any list kept here.
    const auto packet = MemInfoPacket::Parse(message.packet);
    if (!packet)
        return;
    // The name is "当日信息;" or "重要信息;" with the category after it, so only its beginning is
    // compared. A name with neither beginning is ignored.
    if (message.name.starts_with(kTodayInfo)) {
        if (auto* view = dynamic_cast<CVQView_SeeMine*>(ActiveVQView(kTodayInfoViewId)))
            view->ShowBroadcast(packet->MemInfoMakeToPack());
    } else if (message.name.starts_with(kImportantInfo)) {
        if (auto* view = dynamic_cast<CVQView_Emergencies*>(ActiveVQView(kImportantInfoViewId)))
            view->ShowNewest(packet->MemInfoMakeToPack());
    }
}

}  // namespace tt::info

// Registers the class under the name that Instance() looks up; the two have to stay the same.
TT_EXTENSION_PLUGIN({tt::info::kResourceId, std::string(tt::info::kResourceName), "信息中心",
                     tt::RuntimeClassOf<tt::info::CVQInfoCenterResource>()})
