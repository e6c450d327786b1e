/*
 * Shows the fund holding rankings: a tree of the kinds, the list of one report date and the list
 * of the date before it. LoadRanking is the centre: it shows what the local file holds at once,
 * then asks the server, whose answer comes back through OnVQProcessor and loads the ranking again.
 * On demand a worker thread works out the ratios to the circulating value on its own copy of the
 * records and posts the results to the view. StopCalculation has to end that worker before another
 * ranking takes the place of the current one.
 */
#include "info/companyprofile/FundHoldView.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/FileTime.h"
#include "base/Format.h"
#include "base/Log.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "info/companyprofile/LocalFiles.h"
#include "quotes/hub/api/CompanyData.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::profile {

namespace {

namespace FundCmd {
// Progress and ReportDates are the ids of controls placed in the tool bar, Escape is the
// accelerator's command, and ShowKind carries the kind to load as its argument.
enum : UINT {
    Progress = 32804,
    ReportDates = 32786,
    Escape = 0x7dd4,
    ShowKind = 0x4620,
};
}

constexpr int kCurrentId = 1, kPreviousId = 2, kStatusId = 3, kTreeId = 4;
/// The saved looks of the two lists, which look alike.
namespace Block {
// OnCreate registers each look under its number here, so a look must keep its number to find what
// was saved, and no two may share one.
enum : int {
    ScrollColors = 11,
    ListFonts = 12,
    ListColors = 13,
    ListSet = 14,
    BarLooks = 15,
    TreeFont = 20,
    TreeColors = 21,
    ShowTree = 24,
    FixedTree = 25,
};
}
// The limits for one security: day bars first, then base reports, as HistoryOf reads them.
constexpr int kMostBars = 6144, kMostReports = 360;
constexpr std::string_view kComputeText = "计算占流通市值比", kStopText = "停止计算";
constexpr std::string_view kNote = "备注：持股市值在该基金前10名之后的股票，可能没有在季度报告中披露";
/// In its place while the lists are empty because the ranking is still on its way from the server.
constexpr std::string_view kFetchingNote = "暂无排行资料，正在向服务器请求。";
/// A ranking that the server has not got yet is asked for again after a pause, for a minute.
constexpr UINT kAskAgainTimer = 1;
// The first request counts as an ask, so twelve asks have eleven pauses between them: 55 seconds,
// plus the time that the answers take.
constexpr int kAskAgainMilliseconds = 5000, kMostAsks = 12;
// In milliseconds: the worker posts its progress at most ten times a second, however fast the
// records go by.
constexpr std::int64_t kProgressPeriod = 100;

/// The view's name of a ranking; its lists call the industries "持仓行业统计".
std::string_view KindTitle(int kind)
{
    return kind == IndustryHoldings ? "基金行业统计" : RankingName(kind);
}

// RequestRanking asks the server for this same stored name, which is why an answered request only
// needs the file to be read again.
Path RankingFile(int kind)
{
    return DataPath(FundRankFilesOf(kind).ranking);
}

/// The copy with the ratios lies in the user's folder: each user works out his own.
Path ComputedFile(int kind)
{
    const std::string_view name = FundRankFilesOf(kind).computed;
    return name.empty() ? Path() : DataPath(GetUserDocumentPath()) / PathFromText(name);
}

/// The computed copy when it was made from the ranking as it stands, else the ranking.
std::vector<FundRankRecord> ReadRanking(int kind)
{
    // A ranking without ratios has an empty computed path and is read directly. A computed copy
    // that is stale, unreadable or empty falls back to the ranking too, so the ratios can be
    // missing but the list is not.
    const Path ranking = RankingFile(kind), computed = ComputedFile(kind);
    if (!computed.empty() && SameWriteTime(computed, ranking))
        if (std::vector<FundRankRecord> records = ReadLocalFile<FundRankRecord>(computed); !records.empty())
            return records;
    return ReadLocalFile<FundRankRecord>(ranking);
}

// Gives the records in ascending order of date, sorting only when they are not so already. Records
// of one date may change places among themselves, as the sort is not stable.
template <class Dated>
std::vector<Dated> OldestFirst(std::vector<Dated> dated)
{
    if (!std::ranges::is_sorted(dated, {}, &Dated::date))
        std::ranges::sort(dated, {}, &Dated::date);
    return dated;
}

/// Read on the worker: the quote service's history may be read from any thread.
SecurityHistory HistoryOf(const FundRankRecord& record)
{
    // Without a quote the type word is 0; the bars and reports are still read.
    const auto quote = quotes::GetQuoteByCode(record.code.view(), record.market.view());
    return {.bars = OldestFirst(quotes::ReadDayBars(record.code.view(), record.market.view(), kMostBars)),
            .reports = OldestFirst(quotes::ReadBaseReports(record.code.view(), record.market.view(), kMostReports)),
            .typeWord = quote ? quote->type : 0};
}

/// Keeps the ratios beside the ranking, stamped with its time so that a newer ranking is told apart.
void KeepComputed(int kind, std::span<const FundRankRecord> records)
{
    // Nothing is kept for a kind that has no computed file, or when the ranking's time cannot be
    // read, since the copy could not be matched to it later.
    const Path computed = ComputedFile(kind);
    const std::optional<DateTime> rankingTime = GetFileTime(RankingFile(kind));
    if (computed.empty() || !rankingTime)
        return;
    // A copy whose time is not the ranking's is passed over when the ranking is read. Unsynced, as it is computed
    // again from the ranking.
    Status kept = WriteLocalFile(computed, records, Durability::Unsynced);
    if (kept)
        kept = SetFileTime(computed, *rankingTime);
    if (!kept)
        LogError("Cannot keep the ratios in %s: %s", PathText(computed), kept.Reason());
}

}  // namespace

int CVQWnd_FundHoldTree::OnCreate()
{
    if (!m_tree.Create(this))
        return -1;
    // The kinds are stored as plain int because the lookups below ask for int data. The root
    // carries FundHoldingStatistics, which LoadRanking turns into HeaviestHoldings, so clicking
    // the root opens the first ranking.
    const HTREEITEM root = m_tree.InsertItem(KindTitle(FundHoldingStatistics), 0, int{FundHoldingStatistics});
    for (int kind = HeaviestHoldings; kind <= IndustryHoldings; ++kind)
        m_tree.InsertItem(KindTitle(kind), root, kind);
    m_tree.Expand(root);
    // Set only after the rows are in, so filling the tree calls nobody.
    m_tree.onChange = [this] {
        if (const int* kind = m_tree.GetSelectedData<int>(); kind && onKind)
            onKind(*kind);
    };
    return CVQWnd::OnCreate();
}

void CVQWnd_FundHoldTree::OnSize(CSize size)
{
    m_tree.MoveWindow({0, 0, size.cx, size.cy});
}

void CVQWnd_FundHoldTree::ApplyLooks(const FontSetting& font, const ColorPair& colors)
{
    m_tree.SetControlFont(font.Font());
    m_tree.SetColors(colors.back, colors.text);
}

// Moves the selection to the row whose stored kind matches; a kind without a row leaves the
// selection alone.
void CVQWnd_FundHoldTree::SelectReportKind(int kind)
{
    const HTREEITEM item = m_tree.FindItem([&](HTREEITEM each) {
        const int* data = m_tree.GetItemData<int>(each);
        return data && *data == kind;
    });
    if (item)
        m_tree.SelectItem(item, false);
}

CVQView_FundHoldView::CVQView_FundHoldView() = default;
CVQView_FundHoldView::~CVQView_FundHoldView() = default;

int CVQView_FundHoldView::OnCreate()
{
    if (CVQView::OnCreate() < 0)
        return -1;
    CreateToolBar();
    if (!m_current.CreateDocked("持仓列表", *this, kCurrentId) ||
        !m_previous.CreateDocked("上期持仓", *this, kPreviousId) || !m_status.CreateDocked("状态", *this, kStatusId) ||
        !m_tree.CreateDocked("统计表项", *this, kTreeId))
        return -1;
    // The docking builds on m_current, so all four windows must exist first. The status bar's
    // share is only nominal: its height is set to 22 below.
    DockVQWnd(m_status, &m_current, DockSide::Bottom, 0.01f);
    DockVQWnd(m_tree, &m_current, DockSide::Left, 0.2f);
    DockVQWnd(m_previous, &m_current, DockSide::Bottom, 0.5f);
    m_status.SetDockSize(-1, 22);
    // Registration has to come before ReadRegistSaveData, which fills in the registered members.
    // Only m_current's list looks are registered; ApplyListLooks copies them to m_previous.
    RegisterSaveData(Block::ListFonts, m_current.m_listFont, SaveClass::Font);
    RegisterSaveData(Block::ListColors, m_current.m_listColor, SaveClass::Color);
    RegisterSaveData(Block::ListSet, m_current.m_listSet, SaveClass::Setting);
    RegisterSaveData(Block::ScrollColors, m_scrollColors, SaveClass::Color);
    RegisterSaveData(Block::BarLooks, m_barLooks, SaveClass::Color);
    RegisterSaveData(Block::TreeFont, m_treeFont, SaveClass::Font);
    RegisterSaveData(Block::TreeColors, m_treeColors, SaveClass::Color);
    RegisterSaveData(Block::ShowTree, m_showTree, SaveClass::Setting);
    RegisterSaveData(Block::FixedTree, m_fixedTree, SaveClass::Setting);
    if (ReadRegistSaveData())
        ApplyListLooks();
    ApplyContentLooks();
    // The lists call back for the state each time they need it, so they see the dates and the
    // calculation as they are then, not as they were at creation.
    for (CVQSeleList_FundHold* list : {&m_current, &m_previous})
        list->host = [this] { return HostState(); };
    // LoadRanking selects the tree's row itself. It replaces m_ranking before that, so a change
    // reported back from there names the kind already loaded and goes no further.
    m_tree.onKind = [this](int kind) {
        if (kind != m_ranking.kind)
            LoadRanking(kind);
    };
    RegisterAccelerator(VK_ESCAPE, 0, FundCmd::Escape, "退出");
    // Comes last, because loading touches the tool bar, both lists, the status bar and the tree.
    LoadRanking(HeaviestHoldings);
    return 0;
}

void CVQView_FundHoldView::OnDestroy()
{
    // Assigning an empty jthread asks the running worker to stop and waits for it. The worker uses
    // this view, so it has to end before the view does.
    m_worker = {};
    quotes::ReleaseRequest(m_request);
    CVQView::OnDestroy();
}

void CVQView_FundHoldView::CreateToolBar()
{
    CVQToolBar& bar = LoadToolBar();
    m_bar = &bar;
    bar.AddButtons(
        {{.id = HoldingCmd::ComputeRatios, .caption = std::string(kComputeText), .tip = "计算占流通市值比例"}});
    bar.InsertControl(FundCmd::Progress, m_progress, {}, 315);
    bar.InsertControl(FundCmd::ReportDates, m_dates, "报表日期:", 110);
    // The progress control appears only while a calculation runs.
    bar.ShowButton(FundCmd::Progress, false);
    // Each entry carries its date as item data, put there by ShowReportDates; an index of -1 means
    // that nothing is selected.
    m_dates.onChange = [this] {
        if (const int index = m_dates.GetCurSel(); index >= 0)
            ShowDate(static_cast<int>(m_dates.GetItemData(index)));
    };
}

CVQSeleList_FundHold::Host CVQView_FundHoldView::HostState() const
{
    return {.computing = m_computing, .previousShown = m_previous.IsWindowVisible(), .dates = m_ranking.dates};
}

void CVQView_FundHoldView::LoadRanking(int kind)
{
    // The worker's results belong to the ranking now shown, so it is ended before m_ranking is
    // replaced.
    StopCalculation();
    kind = kind == FundHoldingStatistics ? HeaviestHoldings : kind;
    if (kind < HeaviestHoldings || kind > IndustryHoldings)
        return;
    m_current.SetReportKind(kind);
    m_previous.SetReportKind(kind);
    m_status.SetNote(std::string(kNote));
    m_ranking = MakeRanking(kind, ReadRanking(kind));
    m_bar->SetToolBarTitle(KindTitle(kind));
    m_bar->ShowButton(HoldingCmd::ComputeRatios, HasRatios(kind));
    m_tree.SelectReportKind(kind);
    ShowReportDates();
    // Without dates the lists are given date 0. The combo box was filled just before, as ShowDate
    // selects in it by position.
    ShowDate(m_ranking.dates.empty() ? 0 : m_ranking.dates.front());
    // The count starts anew only for another kind. Retries and reloads of the same ranking go on
    // counting, or a ranking that stays missing would be asked for without end.
    if (std::exchange(m_askedKind, kind) != kind)
        m_asks = 0;
    RequestRanking();
    // The server may take a while to make a ranking: empty lists say why.
    if (m_ranking.records.empty() && m_request >= 0)
        m_status.SetNote(std::string(kFetchingNote));
}

void CVQView_FundHoldView::OnMenuReportKind(std::uint32_t command)
{
    // The offset counts from FundHoldingStatistics: offset 0 opens HeaviestHoldings by way of
    // LoadRanking, and offset 1 is the kind one above FundHoldingStatistics.
    if (command >= kFirstRankingCommand && command < kEndRankingCommand)
        LoadRanking(FundHoldingStatistics + static_cast<int>(command - kFirstRankingCommand));
}

void CVQView_FundHoldView::ShowReportDates()
{
    // The entries follow the order of m_ranking.dates, which lets ShowDate use a position in one
    // as a position in the other.
    m_dates.SetItems({});
    for (const int date : m_ranking.dates)
        m_dates.AddString(tt::DateText(date), date);
    m_dates.SetCurSel(m_ranking.dates.empty() ? -1 : 0);
}

void CVQView_FundHoldView::ShowDate(int date)
{
    // Kept so that OnCalculated can show the same date again once the ratios are in.
    m_date = date;
    m_current.SetListData(RecordsAt(m_ranking, date));
    m_previous.SetListData(RecordsAt(m_ranking, DateBefore(m_ranking, date)));
    const auto shown = std::ranges::find(m_ranking.dates, date);
    if (shown != m_ranking.dates.end())
        m_dates.SetCurSel(static_cast<int>(shown - m_ranking.dates.begin()));
}

// A ranking that is here is asked for once, in case the server has a newer one; one that is not is asked for until it
// comes: a relay answers a file that its own server is still making as missing.
void CVQView_FundHoldView::RequestRanking()
{
    const std::string stored(FundRankFilesOf(m_ranking.kind).ranking);
    // The same ranking is not asked for again while a request is out, while records are at hand,
    // or after twelve asks. The second condition ends the circle of answer, reload and request.
    if (stored == m_requested && (m_request >= 0 || !m_ranking.records.empty() || m_asks >= kMostAsks))
        return;
    m_request = quotes::RequestFileIfNewer(GetSafeHwnd(), m_request, "..\\" + stored);
    ++m_asks;
    // Without a connection it is asked for again at the next load.
    m_requested = m_request >= 0 ? stored : std::string();
}

void CVQView_FundHoldView::OnTimer(UINT id)
{
    if (id != kAskAgainTimer)
        return CVQView::OnTimer(id);
    // The timer is meant to fire once per missing answer, so it is stopped first. By now the
    // records may have come, or another ranking may be shown that has them; then there is nothing
    // to ask.
    KillTimer(kAskAgainTimer);
    if (m_ranking.records.empty())
        RequestRanking();
}

void CVQView_FundHoldView::ToggleCalculation()
{
    if (m_computing) {
        StopCalculation();
        return;
    }
    // An empty ranking, or one of a kind without ratios, starts no worker.
    if (!HasRatios(m_ranking.kind) || m_ranking.records.empty())
        return;
    m_computing = true;
    m_bar->SetButtonText(HoldingCmd::ComputeRatios, kStopText, "停止计算占流通市值比例");
    m_bar->ShowButton(FundCmd::Progress, true);
    // The worker gets its own copy of the kind and the records, so the view can go on reading
    // m_ranking without a lock.
    m_worker = std::jthread([this, kind = m_ranking.kind, records = m_ranking.records](std::stop_token stop) mutable {
        std::int64_t shown = 0;
        const auto progress = [&](std::size_t done, const FundRankRecord& record) {
            if (Clock::Ticks() - shown < kProgressPeriod)
                return;
            shown = Clock::Ticks();
            // The text and the numbers are captured by value, as the post runs later, when the
            // worker's locals may have gone on or ended.
            Post([this, text = Format("正在计算:%s%s...", record.code.view(), record.name.view()), done,
                  total = records.size()] {
                m_progress.SetWindowText(text);
                m_progress.SetPos(static_cast<int>(done), static_cast<int>(total));
            });
        };
        const RatioRun run = ComputeRatios(records, HistoryOf, stop, progress);
        // Saved on the worker, which keeps the writing off the window's thread. A stopped run is
        // not saved: stamped with the ranking's time it would pass for a complete copy at the next
        // load.
        if (run.complete)
            KeepComputed(kind, records);
        Post([this, run, kind, records = std::move(records)]() mutable {
            // A ranking loaded meanwhile is not this one.
            if (kind == m_ranking.kind)
                m_ranking.records = std::move(records);
            OnCalculated(run);
        });
    });
}

// Returns only when the worker has ended, so a caller may replace m_ranking right after it. With
// no worker it does nothing, which lets LoadRanking call it every time.
void CVQView_FundHoldView::StopCalculation()
{
    if (!m_worker.joinable())
        return;
    m_worker.request_stop();
    m_worker.join();
    m_worker = {};
    // What it posted on its way out finds the view idle.
    m_computing = false;
    m_bar->SetButtonText(HoldingCmd::ComputeRatios, kComputeText, "计算占流通市值比例");
    m_bar->ShowButton(FundCmd::Progress, false);
}

void CVQView_FundHoldView::OnCalculated(const RatioRun& run)
{
    // Runs from the worker's last post, so letting go of the thread here waits for no more than
    // its return.
    m_computing = false;
    m_worker = {};
    m_bar->SetButtonText(HoldingCmd::ComputeRatios, kComputeText, "计算占流通市值比例");
    m_bar->ShowButton(FundCmd::Progress, false);
    // A stopped run brings back the standing note. A complete run with no ratio at all tells the
    // user that day bars and base data are needed.
    if (!run.complete)
        m_status.SetNote(std::string(kNote));
    else if (run.computed == 0)
        m_status.SetNote("注:计算占流通市值比需下载完整的日线数据和基本资料!");
    else
        m_status.SetNote(Format("计算完成，%d条记录算出了占流通市值比", run.computed));
    // The lists were given their records before the calculation, so the date is shown again to
    // bring the ratios in.
    ShowDate(m_date);
}

bool CVQView_FundHoldView::OnVQProcessor(UINT command, CommandValue argument)
{
    // Four commands in a row stand for the kinds from HeaviestHoldings on: FirstKind + 2 loads
    // HeaviestHoldings + 2.
    if (command >= HoldingCmd::FirstKind && command < HoldingCmd::FirstKind + 4) {
        LoadRanking(HeaviestHoldings + static_cast<int>(command - HoldingCmd::FirstKind));
        return true;
    }
    if (command >= HoldingCmd::FirstDate && command <= HoldingCmd::LastDate) {
        // The command's offset is a position in the ranking's dates, 0 being the first. A position
        // past the last date changes nothing but still counts as handled.
        const std::size_t place = command - HoldingCmd::FirstDate;
        if (place < m_ranking.dates.size())
            ShowDate(m_ranking.dates[place]);
        return true;
    }
    switch (command) {
    case HoldingCmd::ComputeRatios: ToggleCalculation(); return true;
    case FundCmd::ShowKind: LoadRanking(argument.Int()); return true;
    case HoldingCmd::PreviousPeriod: m_previous.Show(!m_previous.IsWindowVisible()); return true;
    case HoldingCmd::Properties: ActivePropertyPage(); return true;
    case FundCmd::Escape:
        // The view is only hidden, not destroyed, so the worker has to be ended here or it would
        // run on unseen.
        StopCalculation();
        HideVQView(*this);
        return true;
    case quotes::FEED_NOTICE_DONE:
    case quotes::FEED_NOTICE_NOT_FOUND: {
        const auto* notice = quotes::AnswerNotice::From(argument);
        // An answer to any other request is not this view's and is reported as unhandled.
        if (!notice || notice->request != m_request)
            return false;
        // Released before the reload, whose RequestRanking would otherwise take the answered
        // request for one still out.
        quotes::ReleaseRequest(m_request);
        if (command == quotes::FEED_NOTICE_DONE)
            LoadRanking(m_ranking.kind);
        else if (m_ranking.records.empty() && m_asks < kMostAsks)
            SetTimer(kAskAgainTimer, kAskAgainMilliseconds);
        else
            m_status.SetNote(std::string(kNote));
        return true;
    }
    default: return CVQView::OnVQProcessor(command, argument);
    }
}

bool CVQView_FundHoldView::PreTranslateMessage(MSG& message)
{
    // Tab goes round the tree and the lists that are shown.
    if (message.IsKeyDown(VK_TAB) && !IsCtrlDown()) {
        std::vector<CWnd*> ring{&m_tree, &m_current};
        if (m_previous.IsWindowVisible())
            ring.push_back(&m_previous);
        const auto focused = std::ranges::find_if(ring, [](CWnd* each) { return each->HasFocus(); });
        // The remainder closes the ring: with three windows, position 2 goes to (2 + 1) % 3 = 0,
        // the tree. When none of them has the focus the tree gets it.
        ring[focused == ring.end() ? 0 : (focused - ring.begin() + 1) % ring.size()]->SetFocus();
        return true;
    }
    return CVQView::PreTranslateMessage(message);
}

bool CVQView_FundHoldView::OnSetPropertyInfo(PropertyPages& pages)
{
    // The rows are bound to the view's own members by address, and OnChangePropertyItemInfo then
    // applies what they hold. The list page binds m_current alone, as m_previous takes over its
    // looks.
    pages.pages.clear();
    pages.title = "基金持股统计";
    PropertyGroup& content = pages.AddPage("内容区").AddGroup("内容区");
    content.FontHeading();
    content.FontRow("标题", &m_barLooks.titleFont);
    content.FontRow("状态栏", &m_barLooks.statusFont);
    content.FontRow("功能树", &m_treeFont);
    content.Separator();
    content.Row({prop::Text("标题颜色"), prop::Color("标题", &m_barLooks.title), prop::Color("其它", &m_barLooks.other),
                 prop::Color("背景①", &m_barLooks.back1), prop::Color("背景②", &m_barLooks.back2)});
    content.Row({prop::Text("状态栏"), prop::Color("前景", &m_barLooks.statusText),
                 prop::Color("背景①", &m_barLooks.statusBack1), prop::Color("背景②", &m_barLooks.statusBack2)});
    content.Row(
        {prop::Text("功能树"), prop::Color("前景", &m_treeColors.text), prop::Color("背景", &m_treeColors.back)});
    content.Row(
        {prop::Text("分隔模式"), prop::Option("不固定", &m_fixedTree, 0), prop::Option("固定", &m_fixedTree, 1)});
    content.Row({prop::Text("功能树"), prop::Option("隐藏", &m_showTree, 0), prop::Option("显示", &m_showTree, 1)});
    pages.AddPage("列表").AddGroup().ListRows(&m_current.m_listFont, &m_current.m_listColor, &m_current.m_listSet);
    pages.AddPage("滚动条").AddGroup("其它").ScrollBarRows(&m_scrollColors);
    return true;
}

void CVQView_FundHoldView::OnChangePropertyItemInfo(const PropertyChange&)
{
    ApplyListLooks();
    ApplyContentLooks();
    SetDocumentModify();
}

void CVQView_FundHoldView::ApplyContentLooks()
{
    ApplyBarLooks(m_barLooks, m_bar, m_status);
    m_tree.ApplyLooks(m_treeFont, m_treeColors);
    m_tree.Show(m_showTree != 0);
    // A fixed tree keeps the width that it has when the view is sized; else it keeps its share.
    const int width = m_tree.GetClientRect().Width();
    // A fixed tree 180 wide is docked at 180. A width of 0, as before the first layout, gives -1
    // and so the share.
    m_tree.SetDockSize(m_fixedTree && width > 0 ? width : -1, -1);
}

void CVQView_FundHoldView::ApplyListLooks()
{
    // Both lists look alike.
    m_previous.m_listFont = m_current.m_listFont;
    m_previous.m_listColor = m_current.m_listColor;
    m_previous.m_listSet = m_current.m_listSet;
    // The lists set up their resources only after the looks are copied, or m_previous would be set
    // up with its old ones. The scroll bar colours belong to the view and are handed to both.
    m_current.InitResoruce();
    m_previous.InitResoruce();
    for (CVQSeleList_FundHold* list : {&m_current, &m_previous})
        list->SetVQScrollColorSet(m_scrollColors);
}

}  // namespace tt::profile
