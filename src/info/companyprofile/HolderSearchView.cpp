/*
 * The view runs the holder search on a worker thread and shows its hits while it goes on.
 * OnStartSearch takes the query from the tool bar, then either narrows the results already shown
 * or starts the worker, which goes through the securities and posts batches of hits back to the
 * view. The window's controls, m_results and m_searching are touched in the posted handlers, not
 * by the worker itself. A search ends in OnSearchDone, also after a stop, and that is where the
 * idle buttons come back. The names searched for and the looks of the list are saved together in
 * one settings file.
 */
#include "info/companyprofile/HolderSearchView.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "frameworkapi/ui/Desktop.h"
#include "info/companyprofile/CompanyLibraries.h"
#include "info/companyprofile/Editions.h"
#include "quotes/hub/api/CompanyData.h"

namespace tt::profile {

namespace {

namespace SearchCmd {
enum : UINT {
    NameBox = 32794,
    Start = 32795,
    Stop = 32796,
    Progress = 32797,
    Exact = 32798,
    WithinResults = 32799,
    StartDate = 32800,
    EndDate = 32801,
    Properties = 32803,
    Hint = 32826,
    Escape = 32212,
};
}

constexpr int kListId = 1;
constexpr std::string_view kSettingsFile = "\\大股东搜索.Set";
constexpr int kHistoryBlock = 5;
/// The looks of the list, beside the names searched for.
constexpr int kListFontsBlock = 2, kListColorsBlock = 3, kListSetBlock = 4;
/// The markets whose securities are searched: the mainland's and Hong Kong's.
constexpr int kSearchedMarkets = 7;
constexpr int kMostHolderRecords = 1280, kMostReports = 360;
/// How often a running search shows where it is.
constexpr std::int64_t kProgressPeriod = 100;
constexpr int kYearsBack = 2;
constexpr COLORREF kHintColor = 0x0000FF;

// The names and codes are copied into strings, so the worker can own the whole list and needs no
// more from the code tables. The securities come market by market, and the hits of a search follow
// that order.
std::vector<SearchedSecurity> SecuritiesToSearch()
{
    std::vector<SearchedSecurity> securities;
    for (int market = 0; market < kSearchedMarkets; ++market)
        for (const VQStockCode_Packet& code : quotes::GetHistoryCodes(market))
            securities.push_back({code.market.str(), code.code.str(), code.name.str()});
    return securities;
}

HolderSource QuoteServiceSource()
{
    // The quote service's base data may be read from any thread; where a company's files have not been fetched, the
    // libraries of the history download stand in.
    return {
        .holders =
            [](const SearchedSecurity& security) {
                return HoldersOf(security.code, security.market, kMostHolderRecords);
            },
        .reports =
            [](const SearchedSecurity& security) { return ReportsOf(security.code, security.market, kMostReports); },
    };
}

}  // namespace

void SearchHistory::AddSearchHistory(std::string_view name)
{
    // A name already kept stays at its old place and is not moved to the end.
    if (name.empty() || std::ranges::any_of(m_names, [&](const Name& each) { return each == name; }))
        return;
    // This leaves 79 names before the new one is added, so the list ends at 80, even if a longer
    // one was read from the file.
    if (m_names.size() >= kMostNames)
        m_names.erase(m_names.begin(), m_names.end() - (kMostNames - 1));
    m_names.emplace_back(name);
}

CVQView_10Holder::CVQView_10Holder() = default;
CVQView_10Holder::~CVQView_10Holder() = default;

int CVQView_10Holder::OnCreate()
{
    if (CVQView::OnCreate() < 0)
        return -1;
    // The file name and the blocks are set before ReadRegistSaveData, which fills the registered
    // members. The list and the name box are filled from them further down.
    SetSaveDataFileName(GetUserDocumentPath() + std::string(kSettingsFile));
    RegisterSaveDataAddress(kHistoryBlock, m_history.Names(), SearchHistory::kMostNames);
    RegisterSaveData(kListFontsBlock, m_list.m_listFont, SaveClass::Font);
    RegisterSaveData(kListColorsBlock, m_list.m_listColor, SaveClass::Color);
    RegisterSaveData(kListSetBlock, m_list.m_listSet, SaveClass::Setting);
    const bool read = ReadRegistSaveData();
    CreateToolBar();
    if (!m_list.CreateDocked("股东持仓", *this, kListId))
        return -1;
    if (read)
        m_list.InitResoruce();
    for (const SearchHistory::Name& name : m_history.Names())
        m_name.AddString(name.view());
    // The last name of the history is offered again, ready for the start button.
    if (!m_history.Names().empty())
        m_name.SetWindowText(m_history.Names().back().view());
    RegisterAccelerator(VK_ESCAPE, 0, SearchCmd::Escape, "退出");
    // ShowSearching works on m_bar, so it must come after CreateToolBar.
    ShowSearching(false);
    return 0;
}

// Assigning an empty jthread asks the old thread to stop and joins it. Closing the view during a
// search therefore waits until the security being read is done.
void CVQView_10Holder::OnDestroy()
{
    // The worker posts to this view: it ends before the view does.
    m_worker = {};
    CVQView::OnDestroy();
}

void CVQView_10Holder::CreateToolBar()
{
    CVQToolBar& bar = LoadToolBar();
    m_bar = &bar;
    const bool tracking = GetKrvOEM_Information() == kTrackingEdition;
    bar.InsertControl(SearchCmd::NameBox, m_name, tracking ? "主力名:" : "大股东名:", 300);
    m_name.SetEditable(true);
    m_name.SetTip("请输入正确的股东名称");
    bar.InsertControl(SearchCmd::Progress, m_progress, {}, 315);
    bar.AddButtons({
        {.id = SearchCmd::Start, .caption = tracking ? "开始追踪" : "开始搜索"},
        {.id = SearchCmd::Stop, .caption = "中断搜索"},
        {.id = SearchCmd::Exact, .caption = "完全匹配", .tip = "搜索比较方式", .checkable = true},
        {.id = SearchCmd::WithinResults, .caption = "在现有数据内搜索", .tip = "缩小搜索范围", .checkable = true},
    });
    bar.InsertControl(SearchCmd::StartDate, m_start, "开始日期:");
    bar.InsertControl(SearchCmd::EndDate, m_end, "结束日期:");
    bar.AddButtons({{.id = SearchCmd::Properties, .caption = "属性", .tip = "属性"}});
    bar.InsertControl(SearchCmd::Hint, m_hint, {}, 250);
    m_hint.SetWindowText("注:使用该功能需下载完整的基本资料数据!");
    m_hint.SetTip("提示说明");
    m_hint.SetTextColor(kHintColor);
    const int today = Clock::Today();
    // The first of January two years back: a today of 20240615 gives 20220101.
    m_start.SetValue((today / 10000 - kYearsBack) * 10000 + 101);
    m_end.SetValue(today);
}

// The start button and the name box give way to the stop button and the progress bar, and the
// other way round. m_searching changes here alone, so the flag and the buttons can't disagree.
void CVQView_10Holder::ShowSearching(bool searching)
{
    m_searching = searching;
    m_bar->ShowButton(SearchCmd::Start, !searching);
    m_bar->ShowButton(SearchCmd::Stop, searching);
    m_bar->ShowButton(SearchCmd::NameBox, !searching);
    m_bar->ShowButton(SearchCmd::Progress, searching);
}

// The fields pass through Bounded, so the dates searched can be narrower than those shown. With no
// name, a start field of 20220101 and an end of 20240615, the search starts at 20220615.
HolderQuery CVQView_10Holder::Query() const
{
    return Bounded({.name = m_name.GetWindowText(),
                    .exact = m_bar->GetButtonCheck(SearchCmd::Exact),
                    .start = m_start.GetValue(),
                    .end = m_end.GetValue()});
}

bool CVQView_10Holder::ConfirmEverybody()
{
    return AskYesNo(this, "搜索内容不能为空...\r\n\r\n如要继续，则显示两年内的全部股东资料\r\n是否继续,请确认?",
                    "提示");
}

void CVQView_10Holder::RememberName(std::string_view name)
{
    const std::size_t before = m_history.Names().size();
    m_history.AddSearchHistory(name);
    // Below the limit an unchanged size means that the name was empty or known, and nothing needs
    // saving. At 80 names a new one replaces the oldest and the size stays the same too, so the
    // size proves nothing there and the box is refreshed anyway.
    if (m_history.Names().size() == before && m_history.Names().size() < SearchHistory::kMostNames)
        return;
    std::vector<std::string> names;
    for (const SearchHistory::Name& each : m_history.Names())
        names.push_back(each.str());
    m_name.SetItems(names);
    // The name is set again after the items were replaced, so that the box shows what is searched
    // for.
    m_name.SetWindowText(name);
    SaveRegistSaveDataBehind(*this);
}

void CVQView_10Holder::Search(std::string_view name)
{
    // Tested before the name is set, so that a running search keeps its own name in the box.
    if (m_searching)
        return;
    m_name.SetWindowText(name);
    OnStartSearch();
}

void CVQView_10Holder::OnStartSearch()
{
    // The command can also arrive from the Return key while a search runs, so the test is needed
    // here as well as in Search.
    if (m_searching)
        return;
    const HolderQuery query = Query();
    if (query.name.empty() && !ConfirmEverybody()) {
        m_name.SetFocus();
        return;
    }
    RememberName(query.name);
    // Narrowing needs no worker, as the records are in memory. It replaces m_results, so a second
    // narrowing works on what the first one left. With nothing shown yet, the check is passed over
    // and a full search runs.
    if (m_bar->GetButtonCheck(SearchCmd::WithinResults) && !m_results.empty()) {
        ShowResults(Narrow(m_results, query));
        OnSearchDone({});
        return;
    }
    std::vector<SearchedSecurity> securities = SecuritiesToSearch();
    ShowResults({});
    ShowSearching(true);
    // The worker owns copies of the query and the securities, so edits in the tool bar don't reach
    // a running search. The assignment joins the thread of the search before, whose last act was
    // to post OnSearchDone.
    m_worker = std::jthread([this, query, securities = std::move(securities)](std::stop_token stop) {
        std::int64_t shown = Clock::Ticks();
        std::vector<Shareholding> unshown;
        const auto progress = [&](std::size_t done, const SearchedSecurity& security,
                                  std::span<const Shareholding> found) {
            // Hits are gathered here between two posts, so that a quick run through many
            // securities doesn't flood the view with messages. A hit held back goes out with a
            // later post or, at the latest, with OnSearchDone.
            unshown.insert(unshown.end(), found.begin(), found.end());
            if (Clock::Ticks() - shown < kProgressPeriod)
                return;
            shown = Clock::Ticks();
            // The text and the hits are moved into the posted call, because `security` and `found`
            // are references that may be gone when the view handles it. The exchange also empties
            // the batch for the next round.
            Post([this, text = Format("正在搜索:%s%s...", security.code, security.name), done,
                  total = securities.size(), found = std::exchange(unshown, {})]() mutable {
                OnSearchProgress(std::move(text), done, total, std::move(found));
            });
        };
        // The returned list is not used: the view has built the same list in m_results from the
        // posted batches.
        SearchHolders(securities, query, QuoteServiceSource(), stop, progress);
        Post([this, found = std::move(unshown)]() mutable { OnSearchDone(std::move(found)); });
    });
}

void CVQView_10Holder::OnStopSearch()
{
    // This is a request and does not wait. The view stays in its searching state until the worker
    // has finished its current security and its OnSearchDone arrives. Without a worker it does
    // nothing.
    m_worker.request_stop();
}

void CVQView_10Holder::OnSearchProgress(std::string text, std::size_t done, std::size_t total,
                                        std::vector<Shareholding> found)
{
    m_progress.SetWindowText(text);
    m_progress.SetPos(static_cast<int>(done), static_cast<int>(total));
    if (!found.empty()) {
        // m_results and the list grow by the same batch, so that a later narrowing and the final
        // count cover what the list shows.
        m_results.insert(m_results.end(), found.begin(), found.end());
        m_list.InsertListData(found);
    }
}

void CVQView_10Holder::OnSearchDone(std::vector<Shareholding> found)
{
    // These are the hits found since the last progress post. A narrowing calls this with none,
    // just for the summary and the buttons.
    if (!found.empty()) {
        m_results.insert(m_results.end(), found.begin(), found.end());
        m_list.InsertListData(found);
    }
    ShowSearching(false);
    const std::string summary = Format("搜索完成，共发现:%d条记录", m_results.size());
    m_progress.SetWindowText(summary);
    m_hint.SetWindowText(summary);
}

void CVQView_10Holder::ShowResults(std::vector<Shareholding> results)
{
    m_results = std::move(results);
    m_list.SetListData(m_results);
}

void CVQView_10Holder::SetSearchResult(std::string_view name, std::vector<Shareholding> holdings)
{
    if (m_searching || name.empty())
        return;
    m_name.SetWindowText(name);
    ShowResults(std::move(holdings));
}

bool CVQView_10Holder::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case SearchCmd::Start: OnStartSearch(); return true;
    case SearchCmd::Stop: OnStopSearch(); return true;
    case SearchCmd::Exact:
    case SearchCmd::WithinResults: return true;  // the buttons keep their own check
    case SearchCmd::Properties:
    case HoldingCmd::Properties: ActivePropertyPage(); return true;
    case SearchCmd::Escape:
        // Hiding does not destroy the view, so the search has to be stopped explicitly.
        OnStopSearch();
        HideVQView(*this);
        return true;
    default: return CVQView::OnVQProcessor(command, argument);
    }
}

bool CVQView_10Holder::PreTranslateMessage(MSG& message)
{
    if (message.IsKeyDown(VK_RETURN) && m_name.HasFocus()) {
        // Return goes through the same command as the start button, and is consumed here so that
        // the name box doesn't handle it too.
        PostCommand(SearchCmd::Start);
        return true;
    }
    return CVQView::PreTranslateMessage(message);
}

bool CVQView_10Holder::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.title = "大股东搜索";
    // The page gets pointers to the same three members that OnCreate registers for saving, so a
    // change is applied and saved from one place.
    pages.AddPage("内容区").AddGroup("列表").ListRows(&m_list.m_listFont, &m_list.m_listColor, &m_list.m_listSet);
    return true;
}

void CVQView_10Holder::OnChangePropertyItemInfo(const PropertyChange&)
{
    m_list.InitResoruce();
    // The looks are kept in the view's own file, with the names searched for.
    SaveRegistSaveDataBehind(*this);
}

}  // namespace tt::profile
