#include "trading/core/fundbaskets/EtfDetails.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/WriteBehind.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/core/api/LockedCopy.h"

namespace tt::trading::fundbaskets {
namespace {

constexpr int kDeadlineCheck = 100;  ///< milliseconds between looks at the deadline
/// How long a worker waits beyond the deadline for the window thread to end the fetch.
constexpr auto kWorkerGrace = std::chrono::seconds(2);

CETFDetailMgr* g_instance = nullptr;

std::string ServerPath(std::string_view stored)
{
    return "..\\" + std::string(stored);
}

/// The markets of the components, as the quote service knows them.
std::vector<std::string> ComponentMarkets(const quotes::VQETFCreationRedemptionList& list)
{
    std::vector<std::string> markets;
    for (const quotes::VQETFComponent& component : list.components)
        if (const auto quote = quotes::GetQuoteByCode(component.code.view(), {}))
            markets.push_back(quote->market.str());
    return markets;
}

void LearnCrossMarket(std::string_view code, const quotes::VQETFCreationRedemptionList& list)
{
    const std::vector<std::string> markets = ComponentMarkets(list);
    // Learnt where the settings are kept and written behind, since a download lands on the window thread; a settings
    // file that cannot be read is left alone rather than written over.
    IniFile::ChangeBehind(
        DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_INI)),
        [&, &kinds = CKSKJEtfMgr::GetInstance()](IniFile& settings) {
            kinds.LearnCrossMarket(code, markets, settings);
        },
        [code = std::string(code)](const Failure& failure) {
            LogWarning("Cannot keep the cross-market ETF %s: %s", code, failure.reason);
        });
}

}  // namespace

CETFDetailMgr::CETFDetailMgr()
{
    g_instance = this;
}

CETFDetailMgr::~CETFDetailMgr()
{
    if (g_instance == this)
        g_instance = nullptr;
    AbandonFetch();
    {
        // The worker that waited has left before the fetcher goes.
        std::unique_lock lock(m_mutex);
        m_ended.wait(lock, [this] { return m_waiters == 0; });
    }
    DestroyWindow();
}

void CETFDetailMgr::Forget()
{
    AbandonFetch();
    m_history.reset();
    std::scoped_lock lock(m_mutex);
    m_detail.clear();
}

void CETFDetailMgr::AbandonFetch()
{
    m_deadlineTimer.Stop();
    quotes::ReleaseRequest(m_request);
    // A worker that waits for the fetch is let go with nothing.
    {
        std::scoped_lock lock(m_mutex);
        if (m_fetch) {
            m_fetch.reset();
            m_fetched.reset();
            ++m_fetchesEnded;
        }
    }
    m_ended.notify_all();
}

CETFDetailMgr* CETFDetailMgr::GetInstance()
{
    return g_instance;
}

int CETFDetailMgr::OnCreate()
{
    return CVQWnd::OnCreate();
}

void CETFDetailMgr::SetOwnerWindow(CWnd* owner)
{
    std::scoped_lock lock(m_mutex);
    m_owner = owner ? owner->GetSafeHwnd() : 0;
}

bool CETFDetailMgr::IsBusy() const
{
    std::scoped_lock lock(m_mutex);
    return m_fetch.has_value();
}

std::string CETFDetailMgr::GetDetailText() const
{
    return CopyUnder(m_mutex, m_detail);
}

bool CETFDetailMgr::DeleteListFile(std::string_view code, std::string_view market)
{
    if (!IsSafeEtfKey(code, market))
        return false;
    const Path path = DataPath(EtfListPath(code, market));
    return !FileExists(path) || RemoveFile(path);
}

void CETFDetailMgr::Tell(std::string_view text, std::string_view caption) const
{
    // Message boxes belong to the window thread, whoever asked.
    PostToUiThread([owner = m_owner, text = std::string(text), caption = std::string(caption)] {
        VQMessageBox(CWnd::FromHandle(owner), text, caption, MB_ICONERROR);
    });
}

std::optional<quotes::VQETFCreationRedemptionList>
CETFDetailMgr::ReadGood(std::string_view code, std::string_view market, bool showMessages, ListCheck& check)
{
    auto list = quotes::ReadEtfList(code, market);
    check = CheckList(list, quotes::GetMarketDate(market));
    const Path file = DataPath(EtfListPath(code, market));
    if (!list.complete && FileExists(file)) {
        check = ListCheck::Damaged;
        // Out of the way, so that the fetch brings the server's whole; kept for whoever wants to see it.
        const Result<Path> aside = KeepAside(file);
        const std::string text =
            Format("ETF清单“%s”已损坏，%s，正在重新获取。", PathText(file.filename()), KeptAsideText(aside));
        // Asked for by the user, it is said in a box; read at the start, the desktop tells of it as of any damaged
        // file.
        if (showMessages) {
            LogWarning("%s", text);
            Tell(text, "清单损坏");
        } else {
            ReportDamagedFile(text);
        }
    }
    return check == ListCheck::Good ? std::optional(std::move(list)) : std::nullopt;
}

void CETFDetailMgr::Remember(const quotes::VQETFCreationRedemptionList& list)
{
    std::string text = DetailText(list);
    std::scoped_lock lock(m_mutex);
    m_detail = std::move(text);
}

std::optional<quotes::VQETFCreationRedemptionList> CETFDetailMgr::LoadBasket(std::string_view code,
                                                                             std::string_view market, bool showMessages)
{
    // Codes come from other plug-ins and end up in paths.
    if (!IsSafeEtfKey(code, market))
        return std::nullopt;
    // A list on disk is read at once, whatever is being fetched meanwhile.
    ListCheck check = ListCheck::Empty;
    if (auto list = ReadGood(code, market, showMessages, check)) {
        Remember(*list);
        return list;
    }

    std::unique_lock lock(m_mutex);
    if (m_fetch) {
        lock.unlock();
        if (showMessages)
            Tell("上一次请求还未结束，请稍后再请求。", "请求失败");
        return std::nullopt;
    }
    // A damaged list is aside by now: unless the fetch brings one, there is none.
    if (check == ListCheck::Damaged)
        check = ListCheck::Empty;
    m_fetch = Fetch{std::string(code), std::string(market), showMessages, Clock::Ticks() + kFetchMilliseconds, check};
    const int ended = m_fetchesEnded;
    if (IsUiThread()) {
        lock.unlock();
        StartFetch();
        return std::nullopt;
    }
    // Counted before the lock goes, so that the fetcher waits for the worker to leave before it goes itself; what is
    // posted may still come after that.
    ++m_waiters;
    lock.unlock();
    PostToUiThread([this, alive = std::weak_ptr(m_alive)] {
        if (!alive.expired())
            StartFetch();
    });
    lock.lock();
    m_ended.wait_for(lock, std::chrono::milliseconds(kFetchMilliseconds) + kWorkerGrace,
                     [&] { return m_fetchesEnded != ended; });
    auto fetched = m_fetchesEnded != ended ? m_fetched : std::nullopt;
    --m_waiters;
    m_ended.notify_all();
    return fetched;
}

void CETFDetailMgr::StartFetch()
{
    if (!GetSafeHwnd())
        CreateMessageWindow();
    std::optional<Fetch> fetch;
    {
        std::scoped_lock lock(m_mutex);
        fetch = m_fetch;
    }
    if (!fetch)
        return;
    m_request =
        quotes::RequestFileIfNewer(GetSafeHwnd(), m_request, ServerPath(EtfListPath(fetch->code, fetch->market)));
    // Without a link to the quote server nothing will answer, and the link is what the user must see to.
    if (m_request < 0)
        return GiveUp(*fetch, ListCheck::Empty);
    m_deadlineTimer.Start(kDeadlineCheck, [this] { CheckFetch(false); });
}

bool CETFDetailMgr::OnVQProcessor(UINT command, CommandValue argument)
{
    const quotes::AnswerNotice* notice = quotes::AnswerNotice::From(argument);
    const bool ours = notice && notice->request == m_request;
    if (ours && (command == quotes::FEED_NOTICE_DONE || command == quotes::FEED_NOTICE_NOT_FOUND ||
                 command == quotes::FEED_NOTICE_CLOSED)) {
        CheckFetch(true);
        return true;
    }
    return CVQWnd::OnVQProcessor(command, argument);
}

void CETFDetailMgr::CheckFetch(bool answered)
{
    std::optional<Fetch> fetch;
    {
        std::scoped_lock lock(m_mutex);
        fetch = m_fetch;
    }
    if (!fetch)
        return;
    ListCheck check = fetch->lastCheck;
    if (answered) {
        if (auto list = ReadGood(fetch->code, fetch->market, false, check)) {
            AfterDownload(*fetch, *list);
            return EndFetch(std::move(list));
        }
    }
    // The server has answered that it has nothing better, or the time is up.
    if (answered || Clock::Ticks() >= fetch->deadline)
        GiveUp(*fetch, check);
}

void CETFDetailMgr::GiveUp(const Fetch& fetch, ListCheck check)
{
    if (fetch.showMessages)
        Tell(check == ListCheck::WrongDate ? "ETF的清单日期错误。"
             : check == ListCheck::Damaged ? "重新获取的ETF清单也已损坏。"
                                           : "ETF的清单获取失败，请确认行情是否连接。",
             "获取失败");
    EndFetch(std::nullopt);
}

void CETFDetailMgr::AfterDownload(const Fetch& fetch, const quotes::VQETFCreationRedemptionList& list)
{
    // While the disk is busy, a copy written on the window thread held it up for most of a second; reading is quick.
    // A copy of each day is new: its name is known missing without a look through the copies of the other days.
    const Path history = DataPath(EtfHistoryFolder());
    if (!m_history || m_history->Folder() != history)
        m_history.emplace(history);
    const std::string name = EtfHistoryName(fetch.code, fetch.market, Clock::Today());
    auto content = ReadFile(DataPath(EtfListPath(fetch.code, fetch.market)));
    const auto copy = m_history->PathOf(name);
    if (content && copy) {
        WriteBehind::Shared().Write(*copy, std::move(*content), Durability::Synced,
                                    [code = fetch.code](const Failure& failure) {
                                        LogWarning("Cannot keep a copy of the ETF list %s: %s", code, failure.reason);
                                    });
        m_history->Added(name);
    }
    LearnCrossMarket(fetch.code, list);
    Remember(list);
}

void CETFDetailMgr::EndFetch(std::optional<quotes::VQETFCreationRedemptionList> list)
{
    m_deadlineTimer.Stop();
    const bool good = list.has_value();
    HWND owner = 0;
    {
        std::scoped_lock lock(m_mutex);
        m_fetched = std::move(list);
        m_fetch.reset();
        ++m_fetchesEnded;
        owner = m_owner;
    }
    m_ended.notify_all();
    // To the owner: the fetcher's own PostMessage would post to the fetcher, with the owner's handle as the message.
    tt::PostMessage(owner, WM_ETF_LIST_FETCHED, good ? 1 : 0);
}

}  // namespace tt::trading::fundbaskets
