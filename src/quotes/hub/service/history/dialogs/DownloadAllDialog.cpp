/*
 * Downloads history for the chosen markets, one request at a time. The plan lists the securities
 * of those markets and walks them kind by kind. OnOK builds the plan and sends the first request;
 * OnVQProcessor takes each answer, marks the security done for that kind and sends the next
 * request until the plan is used up. The done list is registered with the settings along with the
 * choices, which lets a later run with resume leave out what was already fetched.
 */
#include "quotes/hub/service/history/dialogs/DownloadAllDialog.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {
namespace {

constexpr std::string_view kKindNames[] = {"日线", "30分钟", "1分钟", "Tick数据"};
constexpr std::string_view kGlyphs[] = {"＼", "｜", "／", "－", "＊"};

bool SameSecurity(const HistoryDoneEntry& one, const HistoryDoneEntry& other)
{
    return one.code == other.code && one.market == other.market;
}

}  // namespace

void HistoryDownloadPlan::Prepare(const std::vector<int>& markets, const std::array<std::uint8_t, kKinds>& kinds,
                                  bool resume, const std::vector<HistoryDoneEntry>& done)
{
    m_kinds = kinds;
    m_work.clear();
    for (const int market : markets) {
        // The lock is held while the market's records are walked and released before the next
        // market, so that the engine is not blocked for the whole list.
        const auto lock = Engine().Lock();
        for (const VQStockCode_Packet& record : Engine().GetStockCodeIndexLS(market))
            m_work.push_back({.code = record.code.view().substr(0, 6), .market = record.market});
    }
    // Without resume the flags of the new entries stay 0, and everything chosen is fetched again.
    if (resume) {
        for (HistoryDoneEntry& entry : m_work) {
            const auto found =
                std::ranges::find_if(done, [&](const auto& known) { return SameSecurity(known, entry); });
            if (found != done.end())
                entry.done = found->done;
        }
    }
    m_kind = 0;
    // Next steps forward before it looks, so -1 makes it begin with entry 0.
    m_position = -1;
}

// Gives the next security that still needs a wanted kind, going on behind the one given last. With
// two securities and kinds 0 and 2 wanted, it gives both for kind 0, finds nothing for kind 1,
// then gives both again for kind 2. Null means that the plan is used up.
const HistoryDoneEntry* HistoryDownloadPlan::Next()
{
    ++m_position;
    // Ticks are not fetched here: their days come with the download list.
    for (; m_kind < kKinds - 1; ++m_kind, m_position = 0) {
        for (; m_kind < kKinds && m_position < std::ssize(m_work); ++m_position) {
            if (m_kinds[m_kind] == 1 && m_work[m_position].done[m_kind] == 0)
                return &m_work[m_position];
        }
    }
    return nullptr;
}

// Concerns the entry that Next gave last, so it must run before Next is called again.
void HistoryDownloadPlan::MarkDone(std::vector<HistoryDoneEntry>& done)
{
    if (m_position < 0 || m_position >= std::ssize(m_work) || m_kind >= kKinds)
        return;
    HistoryDoneEntry& entry = m_work[m_position];
    entry.done[m_kind] = 1;
    // A security already in the list only gets its flag. A new one is added with all its flags
    // until kMostDone is reached; beyond that it is not remembered, and a later run fetches it
    // again.
    const auto known = std::ranges::find_if(done, [&](const auto& other) { return SameSecurity(other, entry); });
    if (known != done.end())
        known->done[m_kind] = 1;
    else if (done.size() < kMostDone)
        done.push_back(entry);
}

CDialog_DownLoadAll::CDialog_DownLoadAll() : DownloadRunDialog("第一次下载分析数据")
{
    if (const auto stored = StoredPath(Engine().GetMDFPath_SaveData({}, 0, kTeleDataFolder) / "history.sav"))
        m_settings.SetSaveDataFileName(*stored);
    m_settings.RegisterSaveData(1, m_kinds);
    m_settings.RegisterSaveData(2, m_marketChecks);
    m_settings.RegisterSaveData(3, m_resume);
    m_settings.RegisterSaveDataAddress(4, m_done, HistoryDownloadPlan::kMostDone);
    // Set before the settings are read, so it holds only where they have no stored value.
    m_marketChecks.fill(1);
    m_settings.ReadRegistSaveData();
}

CDialog_DownLoadAll::~CDialog_DownLoadAll()
{
    SaveRegistSaveDataBehind(m_settings);
}

void CDialog_DownLoadAll::OnInitDialog(Form& form)
{
    // Only the first three kinds have a box; the fourth, ticks, is not fetched by the plan.
    for (int kind = 0; kind < 3; ++kind)
        m_kindChecks[kind] = m_kinds[kind];
    m_resumeCheck = m_resume;
    int box = 0;
    for (int market = 0; market < kMarketCount && box < std::ssize(m_boxMarkets); ++market) {
        if (market >= Market::HZ && market <= Market::MI)
            continue;
        // Boxes are filled without gaps: a market that is not in use or has no dynamic data takes
        // none. The loop ends when either the markets or the boxes run out.
        if (Engine().MarketSet(market).inUse && Engine().GetDynDataHead(market)) {
            m_boxMarkets[box] = market;
            m_boxes[box++] = 1;
        }
    }

    form.Row()
        .Check(DataText("日线"), &m_kindChecks[0])
        .Check(DataText("30分钟线"), &m_kindChecks[1])
        .Check(DataText("1分钟数据"), &m_kindChecks[2]);
    FormRow& markets = form.Row();
    for (int n = 0; n < std::ssize(m_boxMarkets); ++n) {
        // Places that got no market hold a negative number and show no box.
        if (m_boxMarkets[n] >= 0)
            markets.Check(GetMarketName(m_boxMarkets[n], MarketNameKind::Full), &m_boxes[n]).EnabledIf([this] {
                return !m_running;
            });
    }
    form.Row().Check(DataText("启用断点重传功能"), &m_resumeCheck);
    m_status = DataText("为了保证行情传送速度,开市时请不要下载历史数据!");
    form.Row().Label([this] { return m_status; }).Width(420);
    form.Row().Window(m_progress);
}

bool CDialog_DownLoadAll::OnOK()
{
    // The same button starts and stops: pressed during a run, it ends the run. False is returned
    // in every case.
    if (m_running) {
        Stop();
        return false;
    }
    m_running = true;
    // The kind and resume boxes are copied only here, so changing them during a run has no effect
    // before the next start.
    for (int kind = 0; kind < 3; ++kind)
        m_kinds[kind] = static_cast<std::uint8_t>(m_kindChecks[kind]);
    m_resume = static_cast<std::uint8_t>(m_resumeCheck);
    std::vector<int> markets;
    for (int n = 0; n < std::ssize(m_boxMarkets); ++n) {
        m_marketChecks[n] = static_cast<std::uint8_t>(m_boxes[n]);
        if (m_boxes[n] && m_boxMarkets[n] >= 0)
            markets.push_back(m_boxMarkets[n]);
    }
    m_plan.Prepare(markets, m_kinds, m_resume != 0, m_done);
    // Nothing to fetch, for example when no market is checked or resume finds everything done: the
    // run ends at once with a beep.
    if (!RequestNext()) {
        m_running = false;
        MessageBeep();
    }
    UpdateData();
    return false;
}

bool CDialog_DownLoadAll::RequestNext()
{
    // Goes on until a request is out, the plan ends or the run stops. Securities that are no
    // longer found are passed over without being marked done, so a resumed run tries them again.
    while (m_running) {
        const HistoryDoneEntry* entry = m_plan.Next();
        if (!entry)
            return false;
        const auto record = SearchHistoryCode(entry->code, entry->market);
        if (!record)
            continue;
        m_record = *record;
        const int kind = m_plan.Kind();
        const RequestId previous = m_request;
        m_request = kind == 2 ? RequestHistoryMinutes(GetSafeHwnd(), m_request, m_record, -1)
                              : RequestKDataList(GetSafeHwnd(), m_request, m_record,
                                                 kind == 0 ? Period::Day : Period::Minute30);
        if (m_request == kNothingToRequest)
            m_request = previous >= 0 ? previous : kNoRequest;
        if (m_request == kNoRequest)
            continue;
        m_status = Format(DataText("正在下载%s: %s %s"), DataText(kKindNames[kind]), m_record.code, m_record.name);
        // Positions count from 0, so the first of 200 shows as 1 of 200. The position starts over
        // with each kind, and so does the progress.
        m_progress.SetPos(m_plan.Position() + 1, static_cast<int>(m_plan.Size()));
        UpdateData();
        return true;
    }
    return false;
}

bool CDialog_DownLoadAll::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    const AnswerNotice* notice = AnswerNotice::From(argument);
    // Only the answer to the current request is handled here. Others, such as one that arrives
    // after the run was stopped, go to the base class.
    if (!notice || !m_running || notice->request != m_request)
        return CVQDialog::OnVQProcessor(command, argument);
    const int kind = m_plan.Kind();
    if (command == FEED_NOTICE_PARTIAL && kind < 2) {
        // The glyph changes with each partial answer to show that data is coming in; the remainder
        // keeps the index within the five glyphs, so a counter of 7 gives index 2.
        m_status = Format(DataText("正在下载%s(%s): %s %s "), DataText(kKindNames[kind]),
                          kGlyphs[m_glyph++ % std::size(kGlyphs)], m_record.code, m_record.name);
    } else if (command == FEED_NOTICE_DONE || command == FEED_NOTICE_NOT_FOUND) {
        // Minutes can take several answers: while they are not complete, the same security is
        // requested again and the plan does not move. The new request number is kept so that the
        // next answer is recognised.
        if (kind == 2 && !notice->complete && command == FEED_NOTICE_DONE) {
            const int date = notice->first;
            m_status = Format(DataText("正在下载%s: %s %s (%d.%02d.%02d)"), DataText(kKindNames[kind]), m_record.code,
                              m_record.name, YearOf(date), MonthOf(date), DayOf(date));
            m_request = RequestHistoryMinutes(GetSafeHwnd(), m_request, m_record, -1);
        } else {
            // Also reached when the data was not found, so a resumed run does not ask for that
            // security and kind again.
            m_plan.MarkDone(m_done);
            if (!RequestNext()) {
                Stop();
                MessageBeep();
                m_status = DataText("下载完毕!");
            }
        }
    } else {
        return CVQDialog::OnVQProcessor(command, argument);
    }
    UpdateData();
    return true;
}

}  // namespace tt::quotes
