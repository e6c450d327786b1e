#include "quotes/hub/service/history/views/WndDownloadList.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Requests.h"
#include "quotes/hub/feed/FeedService.h"
#include "quotes/hub/feed/client/DataPaths.h"
#include "quotes/hub/service/DataService.h"
#include "quotes/hub/service/history/TranslateThread.h"
#include "quotes/hub/service/history/views/DialogSetDate.h"
#include "quotes/hub/service/history/views/DownloadDates.h"

namespace tt::quotes {
namespace {

constexpr UINT kStartButton = 100, kHideButton = 101;
constexpr UINT kRowConverted = 3000, kFileConverted = 3002;
constexpr UINT kTimer = 1000;
constexpr int kTimerPeriod = 1000;
constexpr std::int64_t kStallMilliseconds = 60000;
constexpr int kDefaultRangeStart = 20041001, kEarliestRange = 19900101;
constexpr int kFirstSweptYear = 2001;
constexpr COLORREF kSpacerBack = RGB(0x80, 0xFF, 0xFF), kRangeBack = RGB(0xEC, 0xEC, 0xEC),
                   kBusyText = RGB(0x6C, 0x6C, 0x6C);

/// The markets that each connection serves.
std::vector<std::uint32_t> ServedMarkets()
{
    std::vector<std::uint32_t> masks;
    const auto lock = LockFeed();
    for (HQClient* client : Feed().ReadyClients())
        masks.push_back(client->Markets().Served() & 0xFFFFFF);
    return masks;
}

}  // namespace

CVQWndDownloadList::CVQWndDownloadList()
{
    m_control.doneCommand = kRowConverted;
    m_control.fileDone = kFileConverted;
}

CVQWndDownloadList::~CVQWndDownloadList() = default;

int CVQWndDownloadList::OnCreate()
{
    if (CVQSelectList::OnCreate() < 0)
        return -1;
    CreateStrip(kStartButton, kHideButton);
    m_progress.Create(this);
    m_progress.ShowWindow(false);
    OnChangeLanguage();
    m_lastStart = Clock::TimeOfDay();
    SetTimer(kTimer, kTimerPeriod);
    return 0;
}

void CVQWndDownloadList::OnDestroy()
{
    // The thread works on a row's files: it ends before they can go.
    m_translator.reset();
    ReleaseRequest(m_request);
    const bool anyFiles = std::ranges::any_of(m_jobs, [](const auto& job) { return !job->files.empty(); });
    if (anyFiles && !IsLanReceive() && DataService().Setup().mode != DataMode::DataServer)
        SweepTeleFolders();
    CVQSelectList::OnDestroy();
}

void CVQWndDownloadList::SweepTeleFolders()
{
    std::set<std::string> kept;
    for (const auto& job : m_jobs) {
        for (const TeleFileEntry& entry : job->files)
            kept.insert(ToLower(entry.name));
    }
    for (int market = 0; market < kMarketCount; ++market) {
        const std::string_view flag = Engine().GetExchangeFileFlag(market);
        for (int year = YearOf(Clock::Today()); year >= kFirstSweptYear && !flag.empty(); --year) {
            for (const Path& file : ListFiles(Engine().GetMDFPath_SaveData(flag, year, kTeleDataFolder))) {
                if (!kept.contains(ToLower(PathText(file.filename()))))
                    static_cast<void>(RemoveFile(file));
            }
        }
    }
}

void CVQWndDownloadList::OnChangeLanguage()
{
    m_start.SetWindowText(DataUpdateText(m_downloading || m_converting ? "中断(&S)" : "下载(&D)"));
    m_hide.SetWindowText(DataUpdateText("隐藏(&H)"));
    m_auto.SetWindowText(DataUpdateText("收市后(15:45)自动下载所选项目的最新数据"));
    SetListHead();
    if (GetSafeHwnd())
        BuildMarketList();
}

void CVQWndDownloadList::SetListHead()
{
    SetHeadDef<DownloadItem>({
        {DataUpdateText("数据名称"), 124, &DownloadItem::name},
        {DataUpdateText("数据时间区间"), 144, [this](const DownloadItem& row) { return RangeText(row); }, {.id = 104}},
        {DataUpdateText("接收进程"), 114, &DownloadItem::status, {.id = 112}},
    });
}

std::string CVQWndDownloadList::RangeText(const DownloadItem& row) const
{
    if (row.kind >= 95 || row.name.starts_with("历"))
        return {};
    if (row.latest && row.latestTo < row.latestFrom)
        return DataUpdateText("※已经下载");
    const int from = row.From(), to = row.To();
    return Format(row.latest ? "※%s %s %s" : "　%s %s %s", ShortDateText(from), DataUpdateText("至"),
                  ShortDateText(to));
}

void CVQWndDownloadList::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const DownloadItem& row = m_rows[record];
    if (row.kind == DownloadKind::Spacer) {
        cell.text.clear();
        cell.SetBack(kSpacerBack);
    } else if (head.id == 104 && !cell.text.empty()) {
        cell.SetBack(kRangeBack);
    } else if (head.id == 112 && row.IsMember()) {
        cell.bar = row.progress;
    }
    if (m_downloading)
        cell.textColor = kBusyText;
}

int CVQWndDownloadList::BuildMarketList()
{
    const DataMode mode = DataService().Setup().mode;
    if (mode == DataMode::DataServer || mode == DataMode::HongKongServer || mode == DataMode::ForexServer)
        return 0;
    // The rows' files may be in the hands of the translation thread: a run is let finish first.
    if (m_downloading || m_converting) {
        m_rebuildWanted = true;
        return static_cast<int>(m_rows.size());
    }
    m_rebuildWanted = false;
    if (!m_rows.empty() && onSave)
        onSave();
    m_rows.clear();
    for (const std::uint32_t served : ServedMarkets()) {
        const std::uint32_t others = served & ~MarketBit(Market::KF);
        if (std::popcount(others) > 1)
            AddKindRows(served);
        else if (served && !(served & MarketBit(Market::FE)))
            AddMarketRows(std::countr_zero(served));
    }
    m_jobs.clear();
    for (std::size_t n = 0; n < m_rows.size(); ++n)
        m_jobs.push_back(std::make_unique<TeleJob>());
    ShowRows();
    ApplySelection();
    m_auto.SetCheck(autoDownload != 0);
    UncheckMinuteUnderTick(false);
    Repaint();
    return static_cast<int>(m_rows.size());
}

void CVQWndDownloadList::AddMarketRows(int market)
{
    const std::string flag = GetMarketFlag(market);
    const int date = GetMarketDate(flag);
    m_rows.push_back({.market = market,
                      .flag = flag,
                      .name = DataUpdateText(GetMarketName(market, MarketNameKind::Internal)),
                      .latestFrom = date,
                      .latestTo = date,
                      .rangeTo = date});
    constexpr std::pair<int, std::string_view> kRows[] = {{DownloadKind::Days, "日线"},
                                                          {DownloadKind::Minute30, "30分钟"},
                                                          {DownloadKind::Minutes, "1分钟"},
                                                          {DownloadKind::Ticks, "Tick"}};
    for (const auto& [kind, name] : kRows)
        m_rows.push_back({.kind = kind,
                          .market = market,
                          .level = 1,
                          .flag = flag,
                          .name = DataUpdateText(name),
                          .latestFrom = date,
                          .latestTo = date,
                          .rangeFrom = date,
                          .rangeTo = date});
    m_rows.push_back({.kind = DownloadKind::Spacer, .market = market, .level = 1, .flag = flag});
}

void CVQWndDownloadList::AddKindRows(std::uint32_t markets)
{
    int groups = GetPrivateProfileInt_UserDef("DownDataType", 1);
    if (groups < 0 || groups > 4)
        groups = 1;
    constexpr std::string_view kGroups[] = {"日线数据", "30分钟数据", "1分钟数据", "Tick数据"};
    for (int group = 0; group < groups; ++group) {
        const std::size_t head = m_rows.size();
        m_rows.push_back({.name = DataUpdateText(kGroups[group])});
        for (int market = 0; market < kMarketCount; ++market) {
            if (!(markets & MarketBit(market)) || market == Market::MI)
                continue;
            const std::string flag = GetMarketFlag(market);
            const int date = GetMarketDate(flag);
            m_rows[head].latestFrom = m_rows[head].latestTo = date;
            m_rows.push_back({.kind = DownloadKind::Days + group,
                              .market = market,
                              .level = 1,
                              .flag = flag,
                              .name = DataUpdateText(GetMarketName(market, MarketNameKind::Internal)),
                              .latestFrom = date,
                              .latestTo = date,
                              .rangeFrom = date,
                              .rangeTo = date});
        }
    }
}

void CVQWndDownloadList::ShowRows()
{
    SetListDataPointer(m_rows);
    std::vector<VQLISTCTRL_TREERELATION> tree;
    for (std::size_t n = 0; n < m_rows.size(); ++n) {
        // Of several kind groups only the first is open at first.
        const bool laterGroup = m_rows[n].level == 0 && m_rows[n].kind == 0 && n > 0 &&
                                m_rows[n - 1].kind != DownloadKind::Spacer && m_rows[n - 1].level == 1;
        tree.push_back({.level = m_rows[n].level, .collapsed = laterGroup});
    }
    SetTreeRelation(std::move(tree));
    for (int n = 0; n < std::ssize(m_rows); ++n)
        SetCheck(n, m_rows[n].kind != DownloadKind::Spacer);
}

void CVQWndDownloadList::ApplySelection()
{
    for (int n = 0; n < std::ssize(m_rows); ++n) {
        DownloadItem& row = m_rows[n];
        row.latest = true;
        if (const DownloadSelection* saved = FindSelection(selection, row.kind, row.flag)) {
            SetCheck(n, saved->checked != 0);
            SetCollapsed(n, saved->collapsed != 0);
            row.latestFrom = saved->latestFrom;
            row.rangeFrom = saved->rangeFrom < kEarliestRange ? kDefaultRangeStart : saved->rangeFrom;
            row.rangeTo = saved->rangeTo < row.rangeFrom ? row.latestTo : saved->rangeTo;
            row.code = saved->code.str();
        }
        row.total = CountWeekdays(row.To(), row.From());
    }
}

void CVQWndDownloadList::OnBeforeSaveRegistSaveData()
{
    const auto& tree = GetTreeRelation();
    for (int n = 0; n < std::ssize(m_rows); ++n) {
        const DownloadItem& row = m_rows[n];
        DownloadSelection* saved = SelectionToSave(selection, row.kind, row.flag);
        if (!saved)
            continue;
        saved->checked = GetCheck(n);
        saved->collapsed = n < std::ssize(tree) && tree[n].collapsed;
        saved->done = row.doneFlag;
        saved->latestFrom = row.latestFrom;
        saved->rangeFrom = row.rangeFrom;
        saved->rangeTo = row.rangeTo;
        saved->code = row.code;
    }
    autoDownload = m_auto.GetCheck();
}

bool CVQWndDownloadList::UncheckMinuteUnderTick(bool tell)
{
    bool unchecked = false;
    for (int n = 0; n < std::ssize(m_rows); ++n) {
        if (m_rows[n].kind != DownloadKind::Ticks || !GetCheck(n))
            continue;
        const auto minutes = std::ranges::find_if(m_rows, [&](const DownloadItem& row) {
            return row.kind == DownloadKind::Minutes && row.flag == m_rows[n].flag;
        });
        const int record = static_cast<int>(minutes - m_rows.begin());
        if (minutes != m_rows.end() && GetCheck(record)) {
            SetCheck(record, false);
            unchecked = true;
        }
    }
    if (unchecked) {
        Invalidate();
        if (tell)
            VQMessageBox(
                this, DataUpdateText("选择了下载Tick数据就不需要下载1分钟数据，\n因为Tick数据中已经包含了1分钟数据!"),
                DataUpdateText("信息"), MB_ICONINFORMATION);
    }
    return unchecked;
}

bool CVQWndDownloadList::CanChangeCheck(int)
{
    return !m_downloading;
}

void CVQWndDownloadList::OnCheckChanged(int)
{
    UncheckMinuteUnderTick(true);
}

void CVQWndDownloadList::OnLButtonDblClkOnListRecord(int line)
{
    EditRowDates(GetDataBufferRecord(line));
}

void CVQWndDownloadList::EditRowDates(int record)
{
    if (m_downloading) {
        VQMessageBox(this, DataUpdateText("正在下载数据, 想要重新设置必须停止下载!"), DataUpdateText("信息"),
                     MB_ICONINFORMATION);
        return;
    }
    if (record < 0 || record >= std::ssize(m_rows) || m_rows[record].kind == DownloadKind::Spacer)
        return;
    DownloadItem edited = m_rows[record];
    if (CDialog_SetDate(edited).DoModal(this) != IDOK)
        return;
    m_rows[record] = edited;
    if (edited.level > 0) {
        m_rows[record].done = 0;
        m_rows[record].total = CountWeekdays(edited.To(), edited.From());
    } else {
        for (std::size_t n = record + 1; n < m_rows.size() && m_rows[n].level > edited.level; ++n) {
            m_rows[n].latest = edited.latest;
            m_rows[n].rangeFrom = edited.rangeFrom;
            m_rows[n].rangeTo = edited.rangeTo;
            m_rows[n].total = CountWeekdays(m_rows[n].To(), m_rows[n].From());
        }
    }
    Repaint();
}

void CVQWndDownloadList::RefreshLatestDates()
{
    const int date = GetMarketDate(GetMarketFlag(Market::SZ));
    for (DownloadItem& row : m_rows)
        row.latestTo = date;
}

void CVQWndDownloadList::AutoStartAtClose()
{
    if (m_auto.GetCheck() && !m_downloading && !m_converting)
        StartStop();
}

void CVQWndDownloadList::StartStop()
{
    if (m_rows.empty())
        return;
    RefreshLatestDates();
    CWnd* focus = GetFocus();
    for (DownloadItem& row : m_rows)
        row.total = CountWeekdays(row.To(), row.From());
    if (m_downloading || m_converting) {
        StopRun();
    } else {
        m_start.SetWindowText(DataUpdateText("中断(&S)"));
        m_auto.ShowWindow(false);
        m_currentRow = m_currentDate = -1;
        if (StartNextItem() >= 0) {
            m_downloading = true;
        } else if (std::ranges::any_of(m_jobs, [](const auto& job) {
                       return std::ranges::any_of(job->files, [](const TeleFileEntry& file) { return file.size > 0; });
                   })) {
            StartConversion();
            return;
        } else {
            ShowIdle();
        }
    }
    if (focus)
        focus->SetFocus();
    m_lastActivity = Clock::Ticks();
    Repaint();
}

void CVQWndDownloadList::StopRun()
{
    m_translator.reset();  // cancels and waits
    m_converting = false;
    m_converted = -1;
    m_convertingRow = -1;
    m_downloading = false;
    ReleaseRequest(m_request);
    ShowIdle();
}

void CVQWndDownloadList::ShowIdle()
{
    m_start.SetWindowText(DataUpdateText("下载(&D)"));
    m_auto.ShowWindow(true);
    m_progress.ShowWindow(false);
    m_downloading = false;
    if (m_rebuildWanted && !m_converting)
        Post([this] { BuildMarketList(); });
}

int CVQWndDownloadList::StartNextItem()
{
    m_currentRow = std::max(m_currentRow, 0);
    for (; m_currentRow < std::ssize(m_rows); ++m_currentRow, m_currentDate = -1) {
        const DownloadItem& row = m_rows[m_currentRow];
        if (!GetCheck(m_currentRow) || !row.IsMember())
            continue;
        if (m_currentDate == -1) {
            m_currentDate = row.From();
            if (row.nextDate > kEarliestRange && row.nextDate > m_currentDate)
                m_currentDate = NextDownloadWeekday(row.nextDate);
        } else {
            m_currentDate = NextDownloadWeekday(m_currentDate);
        }
        if (m_currentDate <= row.To())
            break;
    }
    if (m_currentRow >= std::ssize(m_rows))
        return -1;

    DownloadItem& row = m_rows[m_currentRow];
    row.done = CountWeekdays(m_currentDate, row.From());
    row.progress = row.total > 0 ? (row.done - 1) * 100.0 / row.total : 0;
    row.status = DateText(m_currentDate);
    const int folder = row.kind == DownloadKind::Days ? kDayViewFolder : kTeleDataFolder;
    static_cast<void>(CreateFolder(Engine().GetMDFPath_SaveData(row.flag, YearOf(m_currentDate), folder)));
    const std::string path =
        RemoteDownloadPath(row.kind, row.flag, row.market, Engine().GetDataLevel(row.market), m_currentDate);
    m_request = RequestServerFile(GetSafeHwnd(), m_request, path, DownloadSendValue(Clock::TimeOfDay()));
    Repaint();
    return m_currentDate;
}

void CVQWndDownloadList::RecordDownloadedFile(int record, std::string_view path)
{
    if (record < 0 || record >= std::ssize(m_rows))
        return;
    if (StartsWithNoCase(path, "hk:"))
        path.remove_prefix(3);
    const auto local = MapRemoteDataPath(path);
    const auto size = local ? FileSize(*local) : std::nullopt;
    if (!size)
        return;
    const std::string name = ToLower(PathText(local->filename()));
    std::vector<TeleFileEntry>& files = m_jobs[record]->files;
    const auto known = std::ranges::find_if(
        files, [&](const TeleFileEntry& file) { return file.name.substr(0, 12) == name.substr(0, 12); });
    if (known != files.end()) {
        known->date = m_currentDate;
        known->size = static_cast<std::int64_t>(*size);
        known->path = *local;
        return;
    }
    files.push_back({.name = name, .path = *local, .date = m_currentDate, .size = static_cast<std::int64_t>(*size)});
    m_rows[record].nextDate = m_currentDate;
}

bool CVQWndDownloadList::OnVQProcessor(UINT command, CommandValue argument)
{
    const AnswerNotice* notice = AnswerNotice::From(argument);
    if ((command == FEED_NOTICE_PARTIAL || command == FEED_NOTICE_DONE || command == FEED_NOTICE_NOT_FOUND) && notice) {
        OnAnswer(command, *notice);
        UncheckMinuteUnderTick(true);
        return true;
    }
    return CVQSelectList::OnVQProcessor(command, argument);
}

void CVQWndDownloadList::OnAnswer(UINT code, const AnswerNotice& notice)
{
    m_lastActivity = Clock::Ticks();
    if (!m_downloading || notice.request != m_request || m_currentRow < 0 || m_currentRow >= std::ssize(m_rows))
        return;
    DownloadItem& row = m_rows[m_currentRow];
    const double total = std::max(row.total, 1);
    if (code == FEED_NOTICE_PARTIAL) {
        const double part = notice.total > 0 ? static_cast<double>(notice.first) / notice.total : 0;
        row.progress = std::clamp((part + row.done - 1) * 100 / total, 0.0, 100.0);
        Repaint();
        return;
    }
    row.progress = std::min(row.done * 100 / total, 100.0);
    RecordDownloadedFile(m_currentRow, notice.text);
    if (StartNextItem() < 0) {
        ReleaseRequest(m_request);
        StartConversion();
    }
    Repaint();
}

void CVQWndDownloadList::StartConversion()
{
    m_downloading = false;
    if (m_converting)
        return;
    m_converting = true;
    m_converted = 0;
    ConvertNextRow();
}

void CVQWndDownloadList::ConvertNextRow()
{
    if (!m_converting)
        return;
    if (onSave)
        onSave();
    const bool finished = m_translator != nullptr;
    const bool cancelled = m_translator && m_translator->IsCancelled();
    if (m_convertingRow >= 0 && m_convertingRow < std::ssize(m_rows))
        m_rows[m_convertingRow].latestFrom = m_jobs[m_convertingRow]->latestFrom;
    m_translator.reset();

    int place = 0;
    for (int n = 0; n < std::ssize(m_rows); ++n) {
        if (!m_rows[n].IsMember() || m_jobs[n]->files.empty() || place++ != m_converted)
            continue;
        ++m_converted;
        m_convertingRow = n;
        TeleJob& job = *m_jobs[n];
        job.kind = static_cast<TeleJob::Kind>(m_rows[n].kind - DownloadKind::Days);
        job.market = m_rows[n].market;
        job.latestFrom = m_rows[n].latestFrom;
        m_control.owner = GetSafeHwnd();
        m_progress.ShowWindow(true);
        m_translator = std::make_unique<history::CVQDataTranslateThread>(Engine(), job, m_control);
        Repaint();
        return;
    }
    m_convertingRow = -1;
    if (finished && !cancelled)
        ShowSystemMessageInfo(DataUpdateText("分析数据下载并且转换完毕!"));
    StopRun();
    Repaint();
}

bool CVQWndDownloadList::OnCommand(UINT id, LPARAM argument)
{
    if (id == kRowConverted) {
        ConvertNextRow();
        return true;
    }
    return CVQSelectList::OnCommand(id, argument);
}

LRESULT CVQWndDownloadList::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kJobProgressMessage && m_converting) {
        const JobProgress::State state = m_control.progress->Take();
        m_progress.ShowWindow(true);
        m_progress.SetPos(state.done, std::max(state.total, 1));
        m_progress.SetWindowText(state.status);
        Repaint();
        return 0;
    }
    if (message == kFileConverted) {
        if (onSave)
            onSave();
        m_lastStart = Clock::TimeOfDay();
        Repaint();
        return 0;
    }
    return CVQSelectList::OnMessage(message, wParam, lParam);
}

void CVQWndDownloadList::OnTimer(UINT id)
{
    if (id != kTimer)
        return CVQSelectList::OnTimer(id);
    if (m_downloading) {
        // A run that hears nothing for a minute starts again from its first unfinished day.
        if (Clock::Ticks() - m_lastActivity > kStallMilliseconds && !m_converting) {
            StartStop();
            StartStop();
        }
    } else if (!m_converting && m_auto.GetCheck() && IsAutomaticStartDue(Clock::TimeOfDay(), m_lastStart)) {
        m_lastStart = Clock::TimeOfDay();
        StartStop();
    }
}

void CVQWndDownloadList::OnGetListRectPos(CDC& dc, CRect& rect)
{
    // The progress stands where the box is, which a run hides.
    m_progress.MoveWindow(PlaceStrip(dc, rect).Deflated(0, 2));
}

}  // namespace tt::quotes
