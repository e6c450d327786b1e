// "数据下载": the requests of a run, one at a time, and the translation of a period's files into the history.

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/datakeeper/DataSheet.h"
#include "quotes/datakeeper/JobPage.h"
#include "quotes/datakeeper/Pages.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Markets.h"

#include <algorithm>

namespace tt::datakeeper {
namespace {

constexpr std::string_view kCaption = "提示";
// Indexed by DownloadKind, so the order of the names must follow that enum.
constexpr std::string_view kKindNames[KindCount] = {"日线", "30分钟", "1分钟", "Tick数据"};
/// Turns while the answer of a request comes in.
constexpr std::string_view kSpinner[] = {"＼", "｜", "／", "－", "＊"};
constexpr std::string_view kNotConnected = "请先连接行情服务器，才可下载数据....";
/// Also what a server without history, as a relay, makes of a run: it answers every request at once with nothing.
constexpr char kNothingToDownload[] = "抱歉，没有可下载的数据！";
/// The application value that the quote service sets in its network data mode.
constexpr int APPINT_NETWORK_DATA = 81;

}  // namespace

// Both ends of the period start as today, so a new page proposes a single day.
CPropPage_AddData::CPropPage_AddData() : from(Clock::Today()), to(Clock::Today())
{
    RegisterLanguageKeyID(kLanguageGroup);
    markets = MarketsInUse();
    // The translation ends with the page's own completion command, as the other jobs do.
    m_translateControl.doneCommand = quotes::kJobDoneCommand;
}

CPropPage_AddData::~CPropPage_AddData()
{
    m_conversion.reset();  // cancels the translation and waits for it
    quotes::ReleaseRequest(m_request);
}

void CPropPage_AddData::OnInitDialog(Form& form)
{
    // The form evaluates these conditions later and repeatedly, so they read the members through
    // `this` instead of capturing today's values.
    const auto idle = [this] { return !IsRunning(); };
    const auto connected = [] { return quotes::CanRefresh(); };
    const auto byPeriod = [this, idle] { return idle() && mode == ByPeriod; };
    const auto bySecurity = [this, idle] { return idle() && mode == BySecurity; };
    const auto modeChanged = [this] {
        // Tick data of a whole market are fetched by period only.
        if (mode == ByMarket)
            kinds[Ticks] = 0;
        status.clear();
        m_progress.SetPos(0, 0);
        UpdateData();
    };
    Form& modes = form.Group("下载方式");
    modes.Row()
        .Radio("时间段", &mode, ByPeriod)
        .OnChange(modeChanged)
        .EnabledIf(idle)
        .Label("开始日期：")
        .Date(&from)
        .EnabledIf(byPeriod)
        .Label("结束日期：")
        .Date(&to)
        .EnabledIf(byPeriod);
    modes.Row().Radio("按市场下载", &mode, ByMarket).OnChange(modeChanged).EnabledIf(idle);
    modes.Row()
        .Radio("指定品种", &mode, BySecurity)
        .OnChange(modeChanged)
        .EnabledIf(idle)
        .Edit(&entry, 8)
        .Width(90)
        .EnabledIf(bySecurity)
        .Stretch();
    modes.Row().Note("注意：指定品种为市场代码+6位内代码，深发展为SZ000001");
    Form& kindBoxes = form.Group("数据类型");
    kindBoxes.Row()
        .Check("日线数据", &kinds[Days])
        .Check("30分钟数据", &kinds[Minute30])
        .Check("1分钟数据", &kinds[Minutes])
        .Check("Tick数据", &kinds[Ticks])
        .VisibleIf([this] { return mode != ByMarket; });
    kindBoxes.Row().Note("1分钟及Tick数据文件较大，下载耗时较长...");
    kindBoxes.EnabledIf(idle);
    Form& marketBoxes = form.Group("市场");
    AddMarketChecks(marketBoxes, markets);
    marketBoxes.EnabledIf([this, idle] { return idle() && mode != BySecurity; });
    // The hint to connect takes the place of `status` only while the page is idle; during a run
    // the status stays visible even without a connection.
    form.Row()
        .Label([this, connected] { return !connected() && !IsRunning() ? std::string(kNotConnected) : status; })
        .Width(460);
    form.Row().Window(m_progress);
    form.Row()
        .Stretch()
        .Button("开始下载",
                [this] {
                    // One button both starts and stops. It must therefore stay enabled during a
                    // download, but it is disabled during the translation, which cannot be stopped
                    // from here.
                    if (m_running)
                        Stop();
                    else
                        StartDownload();
                })
        .EnabledIf([this, connected] { return connected() && !m_translating; })
        .Keep(m_startButton);
}

// Does all checks that can refuse a run before m_running is set and the sheet is locked, so those
// early returns have nothing to undo. Once the sheet is locked, each way out has to end in Finish,
// which unlocks it.
bool CPropPage_AddData::StartDownload()
{
    if (!quotes::CanRefresh()) {
        ShowSystemMessageInfo(kNotConnected);
        return false;
    }
    status.clear();
    if (!GetApplicationInt(APPINT_NETWORK_DATA) && quotes::IsTradingTime())
        status = "为了保证行情传送速度,开市时请不要下载历史数据!";
    // The run works on a copy of the check boxes, so SendNextRequest sees the same kinds from the
    // first request to the last.
    m_chosenKinds = kinds;
    if (mode == ByMarket)
        m_chosenKinds[Ticks] = 0;
    if (std::ranges::none_of(m_chosenKinds, [](int on) { return on != 0; })) {
        VQMessageBox(this, "请选择数据类型！", kCaption, MB_OK | MB_ICONWARNING);
        return false;
    }
    if (!BuildPlan())
        return false;
    m_kind = Days;
    m_index = 0;
    m_anythingCame = false;
    // Set before the first request goes out, because OnVQProcessor drops answers that arrive while
    // it is false.
    m_running = true;
    LockSheet(true);
    m_progress.SetPos(0, 0);
    // False here means that no item of a chosen kind could be requested at all, so no answer will
    // come that could end the run.
    if (!SendNextRequest()) {
        MessageBeep();
        Finish(kNothingToDownload);
        return false;
    }
    UpdateData();
    return true;
}

// Fills m_plan with what one kind of data needs; SendNextRequest walks the same plan again for
// each chosen kind. m_runMarkets gets the flags of the checked markets, which ConvertNextBatch
// needs later, and stays empty for a single security.
bool CPropPage_AddData::BuildPlan()
{
    m_plan.Clear();
    m_runMarkets.clear();
    for (const MarketChoice& choice : markets) {
        if (choice.checked && mode != BySecurity)
            m_runMarkets.push_back(choice.flag);
    }
    switch (mode) {
    case ByPeriod: {
        if (from > to) {
            VQMessageBox(this, "开始日期不能晚于结束日期，请重新设置！", kCaption, MB_OK | MB_ICONWARNING);
            return false;
        }
        const std::vector<int> dates = PeriodDates(from, to);
        // One item for each market and date, market by market: 2 markets and 5 dates make 10
        // items.
        for (const std::string& market : m_runMarkets) {
            for (const int date : dates)
                m_plan.Add({.market = market, .date = date});
        }
        break;
    }
    case ByMarket:
        for (const MarketChoice& choice : markets) {
            if (!choice.checked)
                continue;
            m_plan.AddSecurities(quotes::GetHistoryCodes(choice.market));
        }
        break;
    default: {
        const std::string text = ToUpper(Trim(entry));
        if (text.size() < 3) {
            VQMessageBox(this, "请输入完整的股票代码后再试！", kCaption, MB_OK | MB_ICONWARNING);
            return false;
        }
        // The first two characters are the market and up to six more the code: " sz000001" has
        // become "SZ000001" and gives "SZ" and "000001". The length check above guarantees at
        // least one character of code.
        const DownloadItem item{.code = text.substr(2, 6), .market = text.substr(0, 2)};
        // A code that no market knows would only end in "nothing to download": it is the code that is wrong.
        if (!quotes::SearchHistoryCode(item.code, item.market)) {
            VQMessageBox(this, Format("证券代码%s错误，请输入市场代码和股票代码，如SH600000！", text), kCaption,
                         MB_OK | MB_ICONWARNING);
            return false;
        }
        m_plan.Add(item);
        return true;
    }
    }
    if (m_plan.Size() == 0) {
        VQMessageBox(this, "请选择市场！", kCaption, MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

// Continues from m_kind and m_index and stops at the first item whose request is accepted, leaving
// both on that item until OnAnswered moves on. Items that cannot be requested are passed over.
// With days and ticks chosen and two items, the order is days 0, days 1, ticks 0, ticks 1. False
// means that the plan is used up for all kinds.
bool CPropPage_AddData::SendNextRequest()
{
    for (; m_kind < KindCount; ++m_kind, m_index = 0) {
        if (!m_chosenKinds[m_kind])
            continue;
        for (; m_index < m_plan.Size(); ++m_index) {
            if (RequestItem(m_plan.Items()[m_index])) {
                // The bar counts within one kind, so it starts again when the next kind begins:
                // the second of 8 items shows 2 of 8.
                m_progress.SetPos(static_cast<int>(m_index) + 1, static_cast<int>(m_plan.Size()));
                UpdateData();
                return true;
            }
        }
    }
    return false;
}

// Asks for one item of the current kind: a whole market's file of one day in ByPeriod, otherwise
// the data of one security. True means that an answer is to be waited for; false lets
// SendNextRequest skip the item.
bool CPropPage_AddData::RequestItem(const DownloadItem& item)
{
    const HWND self = GetSafeHwnd();
    const std::string_view kindName = kKindNames[m_kind];
    if (mode == ByPeriod) {
        const std::string request = PastDayFileRequest(static_cast<DownloadKind>(m_kind), item.market, item.date,
                                                       quotes::GetDataLevel(item.market));
        m_request = quotes::RequestServerFile(self, m_request, request, 0);
        status = Format("正在下载%s: %s %d", kindName, item.market, item.date);
        return m_request != quotes::kNoRequest;
    }
    const auto record = quotes::SearchHistoryCode(item.code, item.market);
    if (!record)
        return false;  // unknown to the history: skipped
    // Kept in a member because OnVQProcessor recognizes the answers by this code and market.
    m_record = *record;
    const quotes::RequestId previous = m_request;
    switch (m_kind) {
    case Days: m_request = quotes::RequestKDataList(self, m_request, m_record, Period::Day); break;
    case Minute30: m_request = quotes::RequestKDataList(self, m_request, m_record, Period::Minute30); break;
    // Minutes and ticks come a day at a time: asked again until the server has no more.
    case Minutes: m_request = quotes::RequestHistoryMinutes(self, m_request, m_record, -1); break;
    default: m_request = quotes::RequestHistoryTicks(self, m_request, m_record, -1); break;
    }
    // Bars that are held already are announced at once, under the previous request.
    const bool held = m_request == quotes::kNothingToRequest;
    // kNothingToRequest is no id of a request, so the previous one is put back. The item still
    // counts as requested, since its announcement is what moves the run on.
    if (held) {
        m_request = previous;
        m_anythingCame = true;
    }
    status = Format("正在下载%s: %s %s", kindName, m_record.code, m_record.name);
    return held || m_request != quotes::kNoRequest;
}

// Takes the feed's notices and drives the run: a partial answer only refreshes the status, an
// unfinished series asks for the next day, and a final answer goes to OnAnswered. Notices that do
// not belong to the current request are swallowed; commands of other kinds go to the base class.
bool CPropPage_AddData::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    const quotes::AnswerNotice* notice = quotes::AnswerNotice::From(argument);
    if (command == quotes::FEED_NOTICE_CLOSED) {
        // Outside a download the loss of the connection changes nothing: a translation works on
        // files that are already here and goes on.
        if (m_running) {
            m_request = quotes::kNoRequest;
            Finish("连接已断开，下载中断！");
        }
        return true;
    }
    const bool answer = command == quotes::FEED_NOTICE_PARTIAL || command == quotes::FEED_NOTICE_DONE ||
                        command == quotes::FEED_NOTICE_NOT_FOUND;
    if (!answer || !notice)
        return FormWnd::OnVQProcessor(command, argument);
    if (!m_running)
        return true;  // after a stop
    // Request ids are used again: an earlier answer may still come in.
    const bool ours = mode == ByPeriod
                          ? notice->request == m_request
                          : notice->code.str() == m_record.code.str() && notice->market.str() == m_record.market.str();
    if (!ours)
        return true;
    const DownloadItem& item = m_plan.Items()[m_index];
    const std::string_view kindName = kKindNames[m_kind];
    // Gathered before the branches below, so partial answers count too. The flag covers the whole
    // run and decides in OnAnswered whether it ends as a success or as "nothing to download".
    m_anythingCame |= AnswerBringsData(command, *notice, static_cast<DownloadKind>(m_kind), mode == ByPeriod);
    if (command == quotes::FEED_NOTICE_PARTIAL) {
        const std::string_view spinner = kSpinner[m_spinner++ % std::size(kSpinner)];
        status = mode == ByPeriod
                     ? Format("正在下载%s(%s): %s %s", kindName, spinner, item.market, DateText(item.date, '-'))
                     : Format("正在下载%s(%s): %s %s ", kindName, spinner, m_record.code, m_record.name);
        UpdateData();
        return true;
    }
    // Minutes and ticks of a security stay on the same item while days keep coming: m_index does
    // not move until an answer is marked complete or reports that nothing was found.
    const bool dayByDay = mode != ByPeriod && (m_kind == Minutes || m_kind == Ticks);
    if (dayByDay && !notice->complete && command == quotes::FEED_NOTICE_DONE) {
        // The notice's first date stands in when it carries no date of its own. January 5, 2024 is
        // shown as 2024.01.05.
        const int date = notice->date > 0 ? notice->date : notice->first;
        status = Format("正在下载%s: %s %s (%d.%02d.%02d)", kindName, m_record.code, m_record.name, YearOf(date),
                        MonthOf(date), DayOf(date));
        const HWND self = GetSafeHwnd();
        m_request = m_kind == Minutes ? quotes::RequestHistoryMinutes(self, m_request, m_record, -1)
                                      : quotes::RequestHistoryTicks(self, m_request, m_record, -1);
        UpdateData();
        return true;
    }
    // A fetched file is announced with the stored path under which the service put it.
    std::optional<Path> file;
    // For a file that was not found the path stays empty, which ConvertNextBatch takes as a day
    // without data.
    if (mode == ByPeriod && command == quotes::FEED_NOTICE_DONE)
        file = ResolvePath(notice->text);
    OnAnswered(file.value_or(Path()));
    return true;
}

// Records the current item as done and sends the next request. After the last one it either starts
// the translation, for files fetched by period, or ends the run. The file must be marked before
// m_index moves, as it belongs to the item just answered.
void CPropPage_AddData::OnAnswered(Path file)
{
    m_plan.MarkDone(m_index, static_cast<DownloadKind>(m_kind), std::move(file));
    ++m_index;
    if (SendNextRequest())
        return;
    quotes::ReleaseRequest(m_request);
    MessageBeep();
    // Only the download is over here. If a translation follows, the sheet remains locked until
    // Finish.
    m_running = false;
    if (m_startButton)
        m_startButton->SetWindowText("开始下载");
    if (mode == ByPeriod && m_plan.AnyFinished() && m_anythingCame) {
        m_translating = true;
        m_translateKind = Days;
        m_marketOrdinal = 0;
        ConvertNextBatch();
        return;
    }
    // A server that holds no history, as a relay, answers every request at once with nothing.
    if (m_anythingCame)
        Complete("下载完成！");
    else
        Finish(kNothingToDownload);
}

void CPropPage_AddData::Stop()
{
    Finish("已停止下载！");
}

void CPropPage_AddData::Complete(std::string text)
{
    m_progress.SetPos(static_cast<int>(m_plan.Size()), static_cast<int>(m_plan.Size()));
    Finish(std::move(text));
}

// The common end of a run, whether completed, stopped, cut off or failed. Both flags are cleared
// before UpdateData, so that the form's conditions already see an idle page.
void CPropPage_AddData::Finish(std::string text)
{
    quotes::ReleaseRequest(m_request);
    m_running = false;
    m_translating = false;
    if (m_startButton)
        m_startButton->SetWindowText("开始下载");
    LockSheet(false);
    status = std::move(text);
    UpdateData();
}

// Changes the button's text only when locking; Finish and OnAnswered put the old text back. The
// lock itself is the sheet's, reached by a command.
void CPropPage_AddData::LockSheet(bool locked)
{
    if (locked && m_startButton)
        m_startButton->SetWindowText("停止下载");
    if (auto* sheet = FindAncestor<CVQPropertySheet>())
        sheet->SendCommand(locked ? ID_SHEET_LOCK : ID_SHEET_UNLOCK);
}

// ---- the translation of a period's files ----

void CPropPage_AddData::ConvertNextBatch()
{
    // The previous translation is dropped first, because m_job and m_translateControl, which were
    // handed to it, are filled anew below. Each call then starts one batch, the files of one kind
    // and one market, and returns; OnTranslateDone calls again for the next. Two markets with
    // files of two kinds make four batches.
    m_conversion.reset();
    for (; m_translateKind < KindCount; ++m_translateKind, m_marketOrdinal = 0) {
        for (; m_marketOrdinal < m_runMarkets.size(); ++m_marketOrdinal) {
            const std::string& market = m_runMarkets[m_marketOrdinal];
            const auto kind = static_cast<DownloadKind>(m_translateKind);
            // The kind is carried over by its number, so DownloadKind and TeleJob::Kind must keep
            // the same values.
            m_job = {.kind = static_cast<quotes::TeleJob::Kind>(kind), .market = quotes::GetMarketByFlag(market)};
            for (const DownloadPlan::Finished& finished : m_plan.FinishedOf(kind, market)) {
                // A day that the server did not have left no file, and stays out of the batch.
                const auto size = finished.file.empty() ? std::nullopt : FileSize(finished.file);
                if (!size)
                    continue;
                m_job.files.push_back({.name = ToLower(PathText(finished.file.filename())),
                                       .path = finished.file,
                                       .date = finished.item->date,
                                       .size = static_cast<std::int64_t>(*size)});
            }
            if (m_job.files.empty())
                continue;
            // Advanced before the return, or the next call would translate the same market again.
            ++m_marketOrdinal;
            m_translateControl.owner = GetSafeHwnd();
            // Each batch gets a progress object of its own, so neither counts nor a failure carry
            // over from the one before.
            m_translateControl.progress = std::make_shared<quotes::JobProgress>();
            m_conversion = quotes::TranslateDownloads(m_job, m_translateControl);
            if (m_conversion)
                return;
        }
    }
    MessageBeep();
    Complete("下载并转换完成！");
}

void CPropPage_AddData::OnTranslateDone()
{
    const quotes::JobProgress::State state = m_translateControl.progress->Take();
    // A failure ends the whole translation: the remaining batches are not started, and its text
    // becomes the status.
    if (!state.failure.empty()) {
        m_conversion.reset();
        Finish(state.failure);
        return;
    }
    ConvertNextBatch();
}

bool CPropPage_AddData::OnCommand(UINT id, LPARAM argument)
{
    // A completion that arrives when no translation is under way is left to the base class;
    // OnTranslateDone would otherwise use a progress object that may not exist yet.
    if (id != quotes::kJobDoneCommand || !m_translating)
        return FormWnd::OnCommand(id, argument);
    OnTranslateDone();
    return true;
}

LRESULT CPropPage_AddData::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != quotes::kJobProgressMessage || !m_translating)
        return FormWnd::OnMessage(message, wParam, lParam);
    OnTranslateProgress();
    return 0;
}

// Shows the state of the current batch, so the bar counts the job's own steps here and not the
// items of the plan. Without a status text, the bar moves and the last text stays.
void CPropPage_AddData::OnTranslateProgress()
{
    const quotes::JobProgress::State state = m_translateControl.progress->Get();
    m_progress.SetPos(state.done, state.total);
    if (!state.status.empty())
        status = Format("%d/%d %s", state.done, state.total, state.status);
    UpdateData();
}

}  // namespace tt::datakeeper
