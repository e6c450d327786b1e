/*
 * Downloads the base-data files and company records that the user ticked, and shows them as a tree
 * with progress bars. StartStop switches a run on and off; RequestRow asks for a row's data, and
 * OnAnswer takes each reply, finishes the row or asks for the next company file, and ends the run
 * when no ticked row is left. Company rows depend on an update list that must arrive and be read
 * first. Replies are matched to rows by request number, and m_running guards the rows against
 * changes during a run.
 */
#include "quotes/hub/service/history/views/WndAutoDataList.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/DC.h"
#include "quotes/hub/api/CompanyData.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/OwnIndexes.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {
namespace {

constexpr UINT kTimer = 1000;
constexpr int kTimerPeriod = 1000;
// A run without a reply for one minute is started again by OnTimer.
constexpr std::int64_t kStallMilliseconds = 60000;
constexpr int kUpdateListCode = 1000000;
constexpr COLORREF kNameBack = RGB(0xF0, 0xF0, 0xF0);
/// The ids of the list's two columns.
constexpr int kNameColumn = 99, kProgressColumn = 112;

struct LibraryRow {
    CVQWndAutoDataList::Kind kind;
    std::string_view name;
    std::string_view file;  ///< with the market's flag text
};
constexpr LibraryRow kLibraries[] = {
    {CVQWndAutoDataList::Summaries, "汇总资料库", "stk_%s.hzb"},
    {CVQWndAutoDataList::Dividends, "分配方案库", "fpfa_%s.hzb"},
    {CVQWndAutoDataList::FundValues, "基金净值库", "jjjz_%s.hzb"},
    {CVQWndAutoDataList::Warrants, "权证信息库", "qzxx_%s.hzb"},
    {CVQWndAutoDataList::FormerNames, "名称变更库", "mcbg_%s.hzb"},
    {CVQWndAutoDataList::PriceChanges, "价格变更库", "jgbg_%s.hzb"},
};
constexpr std::pair<CVQWndAutoDataList::Kind, std::string_view> kCompanyRows[] = {
    {CVQWndAutoDataList::CompanyChanges, "公司变更库"},
    {CVQWndAutoDataList::CompanyReports, "公司报表库"},
    {CVQWndAutoDataList::CompanyHolders, "公司股东库"}};

/// The rows on offer, each with whether it is ticked until the user's saved choice says otherwise.
struct OfferedRows {
    // This refers to the list's own rows, and `ticked` runs parallel to it by index. Rows are
    // therefore added only through Add, which extends both.
    std::vector<CVQWndAutoDataList::Row>& rows;
    std::vector<bool> ticked;

    void Add(CVQWndAutoDataList::Row row, bool tick)
    {
        rows.push_back(std::move(row));
        ticked.push_back(tick);
    }
};

void AddMainlandRows(OfferedRows& offered)
{
    using enum CVQWndAutoDataList::Kind;
    offered.Add(
        {.kind = SecuritiesList, .path = "..\\basedata\\hclist.hzb", .name = DataUpdateText("深沪上市公司列表")}, true);
    // A row without kind and level is a group head; the rows of level 1 that follow are its
    // members.
    offered.Add({.name = DataUpdateText("深沪证券资料库")}, true);
    for (const int market : {Market::SZ, Market::SH, Market::PT}) {
        const std::string flag = GetMarketFlag(market);
        const std::string exchange = GetMarketName(market, MarketNameKind::Internal);
        if (exchange.empty())
            continue;  // a market that this terminal does not know
        for (const LibraryRow& library : kLibraries) {
            // No fund-value or warrant rows are made for this market.
            if (flag == "PT" && (library.kind == FundValues || library.kind == Warrants))
                continue;
            // The flag is put into the file name first and the folder before it: PT and summaries
            // give ..\basedata\stk_PT.hzb.
            offered.Add({.kind = library.kind,
                         .market = market,
                         .level = 1,
                         .flag = flag,
                         .path = Format("..\\basedata\\%s", Format(library.file, flag)),
                         .name = Format("%s.%s", DataUpdateText(exchange), DataUpdateText(library.name))},
                        true);
        }
    }
    offered.Add({.name = DataUpdateText("深沪上市公司资料库")}, false);
    // The distance from CompanyChanges numbers the folder, so the order of these kinds matters.
    // The rows carry no flag, which makes LibraryOf count them as mainland.
    for (const auto& [kind, name] : kCompanyRows)
        offered.Add({.kind = kind,
                     .market = 3,
                     .level = 1,
                     .path = Format("..\\basedata\\company%d", kind - CompanyChanges),
                     .name = DataUpdateText(name)},
                    true);
}

void AddHongKongRows(OfferedRows& offered)
{
    using enum CVQWndAutoDataList::Kind;
    const std::string flag = GetMarketFlag(Market::HK);
    offered.Add({.kind = SecuritiesList,
                 .flag = flag,
                 .path = "HK:..\\basedata\\hkclist.hzb",
                 .name = DataUpdateText("香港上市公司列表")},
                true);
    offered.Add({.name = DataUpdateText("香港证券资料库")}, true);
    for (const LibraryRow& library : kLibraries) {
        // Hong Kong gets only three of the libraries, and its paths begin with "HK:".
        if (library.kind == Summaries || library.kind == Dividends || library.kind == Warrants)
            offered.Add({.kind = library.kind,
                         .market = Market::HK,
                         .level = 1,
                         .flag = flag,
                         .path = Format("HK:..\\basedata\\%s", Format(library.file, flag)),
                         .name = Format(".%s", DataUpdateText(library.name))},
                        true);
    }
    offered.Add({.name = DataUpdateText("香港上市公司资料库")}, true);
    // The flag matters here: LibraryOf uses it to pick the Hong Kong update list.
    offered.Add({.kind = CompanyReports,
                 .market = 7,
                 .level = 1,
                 .flag = flag,
                 .path = "HK:..\\basedata\\company1",
                 .name = DataUpdateText("公司报表库")},
                true);
}

int LibraryOf(const CVQWndAutoDataList::Row& row)
{
    return row.flag == "HK" ? CompanyLibrary::HongKong : CompanyLibrary::Mainland;
}

}  // namespace

CVQWndAutoDataList::CVQWndAutoDataList() = default;
CVQWndAutoDataList::~CVQWndAutoDataList() = default;

int CVQWndAutoDataList::OnCreate()
{
    if (CVQSelectList::OnCreate() < 0)
        return -1;
    // The strip must exist first, because OnChangeLanguage writes the texts of its buttons.
    CreateStrip();
    OnChangeLanguage();
    SetTimer(kTimer, kTimerPeriod);
    return 0;
}

void CVQWndAutoDataList::OnChangeLanguage()
{
    // The button names what a press would do now, so its text depends on m_running.
    m_start.SetWindowText(DataUpdateText(m_running ? "中断(&S)" : "下载(&D)"));
    m_hide.SetWindowText(DataUpdateText("隐藏(&H)"));
    m_auto.SetWindowText(DataUpdateText("程序启动时自动下载所选项目"));
    SetListHead();
    // Building clears the rows with their requests and progress, so a running download keeps its
    // rows and their old texts.
    if (GetSafeHwnd() && !m_running)
        BuildBaseDataList();
}

void CVQWndAutoDataList::SetListHead()
{
    SetHeadDef<Row>({{DataUpdateText("数据名称"), 174, &Row::name, {.id = kNameColumn}},
                     {DataUpdateText("接收进程"), 150, &Row::status, {.id = kProgressColumn}}});
}

void CVQWndAutoDataList::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    // The column ids set in SetListHead lead here. Group heads, whose kind is 0, get no bar from
    // this branch.
    if (head.id == kNameColumn)
        cell.SetBack(kNameBack);
    else if (head.id == kProgressColumn && m_rows[record].kind != 0)
        cell.bar = m_rows[record].progress;
}

void CVQWndAutoDataList::BuildBaseDataList()
{
    // Built in place: the list's rows keep their storage.
    m_rows.clear();
    OfferedRows offered{m_rows};
    AddMainlandRows(offered);
    if (DataService().Setup().marketList.find("HK") != std::string_view::npos)
        AddHongKongRows(offered);
    // The list gets the rows only once all are added; the tree, the ticks and the folding then go
    // by row index.
    SetListDataPointer(m_rows);
    std::vector<VQLISTCTRL_TREERELATION> tree;
    for (const Row& row : m_rows)
        tree.push_back({.level = row.level});
    SetTreeRelation(std::move(tree));
    for (int n = 0; n < std::ssize(m_rows); ++n) {
        bool checked = offered.ticked[n];
        // Records are found by kind and market flag, so a saved choice survives a changed row
        // order. A row without a record, such as a group head without a market, keeps its default.
        if (const DownloadSelection* saved = FindSelection(selection, m_rows[n].kind, m_rows[n].flag)) {
            checked = saved->checked != 0;
            SetCollapsed(n, saved->collapsed != 0);
        }
        SetCheck(n, checked);
    }
    m_auto.SetCheck(autoDownload != 0);
    Repaint();
}

void CVQWndAutoDataList::OnBeforeSaveRegistSaveData()
{
    const auto& tree = GetTreeRelation();
    for (int n = 0; n < std::ssize(m_rows); ++n) {
        // Null means a group head without a market or a full selection; such a row is not saved.
        DownloadSelection* saved = SelectionToSave(selection, m_rows[n].kind, m_rows[n].flag);
        if (!saved)
            continue;
        saved->checked = GetCheck(n);
        // The tree may have fewer entries than there are rows, so the index is checked first.
        saved->collapsed = n < std::ssize(tree) && tree[n].collapsed;
    }
    autoDownload = m_auto.GetCheck();
}

void CVQWndAutoDataList::AutoStart()
{
    // The test of m_running is essential: StartStop toggles, and would stop a run in progress.
    if (m_auto.GetCheck() && !m_running)
        StartStop();
}

void CVQWndAutoDataList::StartStop()
{
    // The automatic box disappears during a run, so the focus is remembered and set again at the
    // end.
    CWnd* focus = GetFocus();
    m_running = !m_running;
    m_start.SetWindowText(DataUpdateText(m_running ? "中断(&S)" : "下载(&D)"));
    m_auto.ShowWindow(!m_running);
    if (m_running) {
        for (int library = 0; library < CompanyLibrary::Count; ++library) {
            // Company rows need these lists to know which files are outdated. A list that was
            // already read is not requested again.
            if (DataService().GetUpdateLists().GetState(library) == UpdateLists::State::Unread)
                m_listRequests[library] =
                    RequestFileAppend(GetSafeHwnd(), m_listRequests[library], UpdateLists::RequestName(library));
        }
        for (int n = 0; n < std::ssize(m_rows); ++n) {
            // Ticked rows start from the beginning, even those that an earlier run finished.
            if (m_rows[n].kind == 0 || !GetCheck(n))
                continue;
            m_rows[n].progress = 0;
            m_rows[n].files.clear();
            RequestRow(n);
        }
    }
    if (focus)
        focus->SetFocus();
    // The stall timer counts from here, so a new run has a full minute to get its first reply.
    m_lastActivity = Clock::Ticks();
    Repaint();
}

void CVQWndAutoDataList::RequestRow(int record)
{
    Row& row = m_rows[record];
    // A row without a tick gives up its request and asks for nothing.
    if (!GetCheck(record)) {
        ReleaseRequest(row.request);
        return;
    }
    if (row.IsLibrary()) {
        // A library row is one file. A company row is a series of files, and it can begin only
        // when its update list is read; until then nothing happens here, and OnCommand calls again
        // later.
        row.request = RequestFileAppend(GetSafeHwnd(), row.request, row.path);
    } else if (row.IsCompany() && DataService().GetUpdateLists().GetState(LibraryOf(row)) == UpdateLists::State::Read) {
        row.files = DataService().GetUpdateLists().ListOutdatedCompanyFiles(LibraryOf(row), row.kind - CompanyChanges);
        row.total = static_cast<int>(row.files.size());
        row.done = 0;
        // There is no reply yet, so the row is set going with a null notice. OnAnswer then
        // requests the first file, or finishes the row at once if no file is outdated.
        OnAnswer(NOTIFY_COMPANY_ROW, nullptr, record);
    }
}

bool CVQWndAutoDataList::CanChangeCheck(int)
{
    // Ticks stay fixed during a run, since the end of the run is judged by them.
    return !m_running;
}

void CVQWndAutoDataList::OnCheckChanged(int record)
{
    RequestRow(record);
}

bool CVQWndAutoDataList::OnVQProcessor(UINT command, CommandValue argument)
{
    const AnswerNotice* notice = AnswerNotice::From(argument);
    if ((command == FEED_NOTICE_PARTIAL || command == FEED_NOTICE_DONE || command == FEED_NOTICE_NOT_FOUND ||
         command == DATA_NOTIFY_RELOAD) &&
        notice) {
        // Each reply pushes the stall limit back, even one that belongs to no row.
        m_lastActivity = Clock::Ticks();
        const auto row = std::ranges::find(m_rows, notice->request, &Row::request);
        // A reply without a row is passed on as -1, because it may answer the request for an
        // update list.
        OnAnswer(command, notice, row == m_rows.end() ? -1 : static_cast<int>(row - m_rows.begin()));
        return true;
    }
    return CVQSelectList::OnVQProcessor(command, argument);
}

void CVQWndAutoDataList::OnAnswer(UINT code, const AnswerNotice* notice, int record)
{
    // A final reply to an update-list request is handled before the rows, whether the file arrived
    // or was not found. Company rows go on when NOTIFY_UPDATE_LIST_READ comes back to OnCommand.
    if (notice && code != FEED_NOTICE_PARTIAL && code != DATA_NOTIFY_RELOAD) {
        for (int library = 0; library < CompanyLibrary::Count; ++library) {
            // The second test keeps a notice without a request number from matching a list that
            // was not requested.
            if (notice->request != m_listRequests[library] || m_listRequests[library] == kNoRequest)
                continue;
            ReleaseRequest(m_listRequests[library]);
            DataService().GetUpdateLists().ReadHCUpdateList(GetSafeHwnd(),
                                                            library * kUpdateListCode + NOTIFY_UPDATE_LIST_READ);
            return;
        }
    }
    if (record < 0)
        return;
    Row& row = m_rows[record];
    if (code == FEED_NOTICE_PARTIAL) {
        // Only library rows take the counts of the file. Company rows count whole files in done
        // and total, which the parts of one file must not overwrite.
        if (notice->text == row.path && row.IsLibrary()) {
            row.done = notice->first;
            row.total = notice->total;
        }
        // 30 of 120 gives 25 percent; a total of 0 gives 0 instead of a division by zero.
        row.progress = row.total > 0 ? std::min(100.0, row.done * 100.0 / row.total) : 0;
        Repaint();
        return;
    }
    if (code == DATA_NOTIFY_RELOAD) {
        // The data has to be fetched again, so a ticked row repeats its request while the run
        // lasts.
        if (m_running && GetCheck(record))
            RequestRow(record);
        return;
    }
    // A final reply that comes after the user stopped changes no row.
    if (!m_running)
        return;
    if (row.IsLibrary()) {
        // A reply to an older request must not finish the row.
        if (!notice || notice->request != row.request)
            return;
        if (code == FEED_NOTICE_DONE && !notice->complete) {
            // The custom indexes rest while the library is loaded and start again afterwards. The
            // load kind is the distance from Summaries, so the library kinds must keep the order
            // of BaseDataKind.
            PauseCustomIndex();
            if (row.kind != SecuritiesList)
                LoadBaseData(row.market, static_cast<BaseDataKind>(row.kind - Summaries));
            StartCustomIndex(-1, 0, 0);
        }
        // A file that was not found finishes the row too, so one missing file does not hold up the
        // run.
        FinishRow(row);
    } else if (row.IsCompany()) {
        NextCompanyFile(row);
    }
    SumGroups();
    // Only ticked rows below 100 count as open; group heads are left out. When none is open, the
    // toggle ends the run.
    const bool left = std::ranges::any_of(std::views::iota(0, static_cast<int>(m_rows.size())), [&](int n) {
        return m_rows[n].kind != 0 && GetCheck(n) && m_rows[n].progress < 100;
    });
    if (!left)
        StartStop();
    Repaint();
}

void CVQWndAutoDataList::NextCompanyFile(Row& row)
{
    // `done` is also the index of the next file, so reaching the size means that all were
    // requested and answered.
    if (row.done >= std::ssize(row.files)) {
        FinishRow(row);
        return;
    }
    const OutdatedCompanyFile& file = row.files[row.done];
    const int kind = row.kind - CompanyChanges;
    // The name consists of the two-digit kind and the company code, such as 01 for reports, with
    // the flag in front for Hong Kong.
    row.path = row.flag == "HK" ? Format("%s:%02d:%s", row.flag, kind, file.companyCode)
                                : Format("%02d:%s", kind, file.companyCode);
    row.request = RequestCompanyFileNamed(GetSafeHwnd(), row.request, row.path);
    row.status = file.companyCode.str();
    // Progress counts the files before this one: asking for the third of four shows 2 * 100 / 4 =
    // 50.
    row.progress = row.done * 100.0 / std::max<std::size_t>(row.files.size(), 1);
    ++row.done;
}

void CVQWndAutoDataList::FinishRow(Row& row)
{
    ReleaseRequest(row.request);
    row.progress = 100;
    // A total of at least 1 keeps a row without files at 1 of 1, so later divisions by it hold.
    row.done = row.total = std::max(row.total, 1);
    row.status = DataUpdateText("下载完毕!");
}

void CVQWndAutoDataList::SumGroups()
{
    // A head shows how far its members got, all together.
    for (std::size_t head = 0; head < m_rows.size(); ++head) {
        if (m_rows[head].level != 0 || m_rows[head].kind != 0)
            continue;
        int done = 0, total = 0;
        // The members end at the next row of level 0. Unticked ones count as well: members at 100,
        // 50 and 0 put the head at 150 * 100 / 300 = 50.
        for (std::size_t n = head + 1; n < m_rows.size() && m_rows[n].level > 0; ++n) {
            done += static_cast<int>(m_rows[n].progress);
            total += 100;
        }
        m_rows[head].progress = total > 0 ? std::min(100.0, done * 100.0 / total) : 0;
    }
}

bool CVQWndAutoDataList::OnCommand(UINT id, LPARAM argument)
{
    if (id != NOTIFY_UPDATE_LIST_READ)
        return CVQSelectList::OnCommand(id, argument);
    // The update list is now read, so ticked company rows that were waiting for it can list their
    // files and start.
    for (int n = 0; n < std::ssize(m_rows); ++n) {
        if (m_rows[n].IsCompany() && GetCheck(n)) {
            m_rows[n].progress = 0;
            m_rows[n].files.clear();
            RequestRow(n);
        }
    }
    return true;
}

void CVQWndAutoDataList::OnTimer(UINT id)
{
    if (id != kTimer)
        return CVQSelectList::OnTimer(id);
    if (m_running && Clock::Ticks() - m_lastActivity > kStallMilliseconds) {
        // The first call stops the stalled run and the second starts it afresh, with new requests
        // for the ticked rows. The second also resets the activity time, so the next restart is at
        // least a minute away.
        StartStop();
        StartStop();
    }
}

void CVQWndAutoDataList::OnGetListRectPos(CDC& dc, CRect& rect)
{
    // The heads are summed before the rows are drawn, and the strip then takes its room from the
    // bottom of the list area.
    SumGroups();
    PlaceStrip(dc, rect);
}

}  // namespace tt::quotes
