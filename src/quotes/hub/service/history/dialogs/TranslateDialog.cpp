/*
 * Shows the markets whose day can be converted and runs the conversion as a job on the history
 * worker. OnInitDialog builds the rows, and Start hands the ticked markets to the worker as a bit
 * mask. From then on the job speaks to the dialog through window messages: progress and converted
 * markets arrive in OnMessage, the end of the job in OnCommand, which passes it to OnDone.
 * m_running decides what the buttons offer and whether OnOK means start or interrupt.
 */
#include "quotes/hub/service/history/dialogs/TranslateDialog.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/service/DataService.h"
#include "quotes/hub/service/history/HistoryService.h"
#include "quotes/hub/service/history/Jobs.h"

namespace tt::quotes {
namespace {

constexpr int kMinutesAfterClose = 10;

int ClosingMinute(int market)
{
    const exchange_time sessions = Engine().GetExchTime(market);
    // A market without sessions counts as closing at 15 * 60 = 900, that is 15:00.
    return sessions.count > 0 ? sessions.ends[sessions.count - 1] : 15 * 60;
}

bool IsConverted(int market)
{
    const VQHQDynamic_Head* head = Engine().GetDynDataHead(market);
    // A market without a head counts as not converted.
    return head && head->converted == 1;
}

}  // namespace

bool IsAfterClose(int market, int minutes)
{
    // Minutes count from midnight: a last session ending at 900 (15:00) gives true from 910
    // (15:10) on.
    return minutes >= ClosingMinute(market) + kMinutesAfterClose;
}

// The time is read once, so the label and the question in ConfirmStart speak of the same minute.
CDialog_TranslateData::CDialog_TranslateData(bool autoStart, int market)
    : CVQDialog(DataText("转换历史数据")), m_autoStart(autoStart), m_wanted(market), m_minutes(MinutesNow())
{
    RegisterLanguageKeyID(TextGroup::Data);
}

void CDialog_TranslateData::OnInitDialog(Form& form)
{
    const int hour = m_minutes / 60, minute = m_minutes % 60;
    // The label judges by the Shenzhen close whichever markets are listed; ConfirmStart looks at
    // the first ticked market instead.
    m_timeText = IsAfterClose(Market::SZ, m_minutes)
                     ? Format(DataText("注意：现在时间是%d:%02d。"), hour, minute)
                     : Format(DataText("警告：现在时间是%d:%02d，还未收市。"), hour, minute);
    form.Row().Label([this] { return m_timeText; });
    form.Row().Window(m_list, {440, 240});
    form.Row().Label([this] { return m_status; });
    form.Row().Window(m_progress);

    m_list.EnableCheck(true);
    m_list.EnableSort(false);
    m_list.SetHeadDef<Row>(
        {{DataText("市场名称"), 116, &Row::name}, {DataText("数据状态"), 240, &Row::state}, {"ID", 32, &Row::market}});
    FillMarkets();

    // Valid only after FillMarkets, which sets the ticks. An automatic run with nothing left to
    // convert closes the dialog, as does an empty list; otherwise the dialog waits for the user.
    const bool anyChecked = CheckedMarkets() != 0;
    if (m_autoStart && anyChecked)
        Post([this] { Start(); });
    else if (m_rows.empty() || m_autoStart)
        Post([this] { EndDialog(IDOK); });
}

void CDialog_TranslateData::OnInitButtons(FormRow& row)
{
    row.Stretch();
    // After an interruption the same button offers to go on.
    for (const bool again : {false, true})
        row.Button(DataText(again ? "转换数据" : "开始转换"), [this] { Accept(); })
            .VisibleIf([this, again] { return !m_running && m_interrupted == again; })
            .EnabledIf([this] { return CheckedMarkets() != 0; });
    // Interrupting goes through Accept like starting does, and OnOK tells the two apart by
    // m_running. Leaving is blocked during a run, in step with OnCancel.
    row.Button(DataText("中断转换"), [this] { Accept(); }).VisibleIf([this] { return m_running; });
    row.Button(DataText("退出"), [this] { Reject(); }).EnabledIf([this] { return !m_running; });
}

void CDialog_TranslateData::FillMarkets()
{
    const ServiceSetup& setup = DataService().Setup();
    for (int market = 0; market < kMarketCount; ++market) {
        // A market asked for by number is offered even when it is not in use.
        const bool offered = Engine().MarketSet(market).inUse == 1 || market == m_wanted;
        // A market needs its level-1 bit in the setup, but Shanghai also passes with a data level
        // above 1, and a dialog opened for MI skips this test.
        const bool served = m_wanted == Market::MI || (setup.level1Markets & MarketBit(market)) ||
                            (market == Market::SH && Engine().GetDataLevel(market) > 1);
        if (!offered || Engine().GetDynStockCode(market).empty() || !served || (m_wanted >= 0 && market != m_wanted))
            continue;
        // Needed for a wanted market that was not in use until now.
        Engine().SetMarketInUse(market, true);
        m_rows.push_back({market, std::string(Engine().GetExchangeName(market)), StateText(market)});
    }
    // Ticks are set by row index, so the list must have its rows first. Without automatic start
    // every row is ticked, even a converted one; with it only the unconverted rows are.
    m_list.SetListData(m_rows);
    for (int n = 0; n < std::ssize(m_rows); ++n)
        m_list.SetCheck(n, !(m_autoStart && IsConverted(m_rows[n].market)));
}

std::string CDialog_TranslateData::StateText(int market) const
{
    const VQHQDynamic_Head* head = Engine().GetDynDataHead(market);
    const int date = head ? head->date : 0;
    // Shanghai data that comes through level 2 without the level-1 bit is labelled as H shares.
    const bool hShares = market == Market::SH && !(DataService().Setup().level1Markets & MarketBit(market)) &&
                         Engine().GetDataLevel(market) >= 2;
    return Format(hShares ? "%ld.%02ld.%02ld数据(H股)---%s" : "%ld.%02ld.%02ld数据---%s", YearOf(date), MonthOf(date),
                  DayOf(date), DataText(IsConverted(market) ? "已经转换" : "未转换"));
}

std::uint32_t CDialog_TranslateData::CheckedMarkets() const
{
    std::uint32_t markets = 0;
    // Record numbers index m_rows, so the list and m_rows must keep the same order.
    for (const int record : m_list.GetCheckedRecords())
        markets |= MarketBit(m_rows[record].market);
    return markets;
}

bool CDialog_TranslateData::ConfirmStart(int firstMarket) const
{
    // An automatic run has nobody to ask.
    if (m_autoStart)
        return true;
    const int hour = m_minutes / 60, minute = m_minutes % 60;
    // The first case that fits wins: a market still open gets the data-loss warning even if it was
    // converted before.
    const std::string question =
        !IsAfterClose(firstMarket, m_minutes)
            ? Format(DataText("警告：现在时间是%d:%02d，还未收市\n\n　　　如果现在转换可能造成数据丢失.\n"), hour,
                     minute)
        : IsConverted(firstMarket)
            ? DataText("数据已经转换过，是否再转换一次?")
            : Format(DataText("注意：现在时间是%d:%02d，\n\n　　　确信现在转换历史数据吗?\n"), hour, minute);
    return VQMessageBox(this, question, DataText("确信吗"), MB_YESNO | MB_ICONWARNING) == IDYES;
}

bool CDialog_TranslateData::OnOK()
{
    if (m_running) {
        // The dialog stays open, and OnDone later notes the interruption. Until the worker has
        // really stopped, Start refuses because it is still busy.
        m_running = false;
        History().Worker().Cancel();
        return false;
    }
    Start();
    return false;
}

void CDialog_TranslateData::Start()
{
    const std::vector<int> checked = m_list.GetCheckedRecords();
    // The question comes last, so the user is asked only when a run could begin.
    if (checked.empty() || History().Worker().IsBusy() || !ConfirmStart(m_rows[checked.front()].market))
        return;
    m_running = true;
    // Each run gets a fresh control, so no progress of an earlier run remains in it.
    m_control = {.owner = GetSafeHwnd()};
    const ConvertTodayJob job{.markets = CheckedMarkets(), .marketList = GetSafeHwnd()};
    const std::uint32_t level1 = DataService().Setup().level1Markets;
    // The job and the level-1 mask are captured by value, so the worker does not read them from
    // the dialog.
    History().Worker().Run([job, level1](history::JobContext& context) { history::ConvertToday(context, job, level1); },
                           m_control);
    UpdateData();
}

bool CDialog_TranslateData::OnCommand(UINT id, LPARAM argument)
{
    if (id != kJobDoneCommand)
        return CVQDialog::OnCommand(id, argument);
    OnDone();
    return true;
}

void CDialog_TranslateData::OnDone()
{
    // The same command ends finished and interrupted jobs; only the worker's cancel state tells
    // them apart.
    if (History().Worker().IsCancelled()) {
        // Interrupted: the dialog stays for another try.
        m_running = false;
        m_interrupted = true;
        UpdateData();
        return;
    }
    m_running = false;
    MessageBeep();
    EndDialog(IDOK);
}

LRESULT CDialog_TranslateData::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kJobProgressMessage) {
        // The message is just a cue; the figures and the text are fetched from the shared progress
        // object.
        const JobProgress::State state = m_control.progress->Take();
        m_status = state.status;
        m_progress.SetPos(state.done, state.total);
        UpdateData();
        return 0;
    }
    if (message == kMarketConverted) {
        for (Row& row : m_rows) {
            if (row.market == static_cast<int>(wParam))
                row.state = Format(DataText("%s数据转换完毕!"), Engine().GetExchangeName(row.market));
        }
        // The ticks are read before the list is refilled and put back after it, so the user's
        // choice survives the new state text.
        std::vector<bool> checks;
        for (int n = 0; n < std::ssize(m_rows); ++n)
            checks.push_back(m_list.GetCheck(n));
        m_list.SetListData(m_rows);
        for (int n = 0; n < std::ssize(m_rows); ++n)
            m_list.SetCheck(n, checks[n]);
        return 0;
    }
    return CVQDialog::OnMessage(message, wParam, lParam);
}

}  // namespace tt::quotes
