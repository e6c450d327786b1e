// The analysis server of the practice market: money flow, one indicator and one list field. The market is a function
// of its seed and the date, so a worker makes the same one here when it is first asked.

#include "base/Clock.h"
#include "base/Text.h"
#include "formula/api/IndicatorKeys.h"
#include "formula/api/ServerAnalysis.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/login/PracticeSettings.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Wnd.h"
#include "practice/market/Ticker.h"
#include "quotes/hub/api/Quotes.h"

#include <condition_variable>
#include <map>

namespace tt::practice {
namespace {

namespace server = formula::server;

constexpr GUID kMainInflowIndicator{1, 0, 0, {'P', 'R', 'A', 'C', 'T', 'I', 'C', 'E'}};
constexpr GUID kNetBuyingField{2, 0, 0, {'P', 'R', 'A', 'C', 'T', 'I', 'C', 'E'}};
constexpr double kTenThousand = 10000;

struct DayFlow {
    int date = 0;
    MoneyFlow flow;
};

/// The flows of past days by security and date. Each day of flow is summed from that day's ticks, and a past day's
/// stay as they were: each is worked out once.
using PastFlows = std::map<std::pair<int, int>, MoneyFlow>;

// A ticker's flow adds up as the ticker advances, so the flow of a span is the later reading less
// the earlier one, entry by entry. `flow` is a copy and doubles as the result.
MoneyFlow Less(MoneyFlow flow, const MoneyFlow& earlier)
{
    std::ranges::transform(flow.bought, earlier.bought, flow.bought.begin(), std::minus());
    std::ranges::transform(flow.sold, earlier.sold, flow.sold.begin(), std::minus());
    return flow;
}

/// What traded on a day after one time and by another (seconds after midnight).
MoneyFlow FlowBetween(const Market& market, int id, const DayPlan& plan, int after, int until)
{
    // `after` must not lie beyond `until`, which `FlowsOf` sees to, as the ticker is moved forward
    // twice and read each time. With 36000 and 39600, what traded by 10:00 is taken off what
    // traded by 11:00, which leaves that hour.
    Ticker ticker(market, id, plan);
    ticker.AdvanceTo(after);
    const MoneyFlow before = ticker.Flow();
    ticker.AdvanceTo(until);
    return Less(ticker.Flow(), before);
}

/// The flows of the subject's days, as far back as the market's history goes, today's up to now. The first and the
/// last day count only between the subject's times.
std::vector<DayFlow> FlowsOf(const Market& market, const server::Subject& subject, PastFlows& past)
{
    static const std::map<std::string_view, Exchange> exchanges = {
        {"SZ", Exchange::Shenzhen}, {"SH", Exchange::Shanghai}, {"HK", Exchange::HongKong}};
    // A market other than these three, or a code that the practice market does not find, gives no
    // days. The request is still answered, from an empty list.
    const auto exchange = exchanges.find(subject.security.market);
    const int id = exchange == exchanges.end() ? -1 : market.Find(exchange->second, subject.security.code);
    if (id < 0)
        return {};

    // A subject that starts today needs today's plan alone, which spares asking for those of the
    // whole history.
    const std::vector<DayPlan> plans =
        subject.firstDate >= market.Date() ? std::vector{market.Today(id)} : market.Plans(id);
    std::vector<DayFlow> flows;
    // Newest day first, so that the walk can stop at the first day before the range. The list is
    // turned round at the end, and the answers run from the oldest day on.
    for (const DayPlan& plan : plans | std::views::reverse) {
        const int date = market.Dates()[plan.day];
        if (date < subject.firstDate)
            break;
        if (date > subject.lastDate)
            continue;
        const int after = date == subject.firstDate ? subject.afterTime : 0;
        const int now = date < market.Date() ? SecondsPerDay : TimeToSeconds(Clock::TimeOfDay());
        // A past day runs to its end, today only to the present second: asked at 10:30 for today
        // until 11:00, this is min(39600, 37800) = 37800. When the range is a single day, both of
        // its times apply to it.
        const int until = std::min(date == subject.lastDate ? subject.untilTime : SecondsPerDay, now);
        // Nothing can have traded yet in a span that starts later than now, so the day is left
        // out.
        if (after >= until)
            continue;
        // Parts of a day bypass `past`, whose key tells only the security and the date. Today
        // comes this way too, since the time of day stays below `SecondsPerDay`, so a day that is
        // still trading is not kept.
        if (after > 0 || until < SecondsPerDay) {
            flows.push_back({date, FlowBetween(market, id, plan, after, until)});
            continue;
        }
        const auto [day, added] = past.try_emplace({id, date});
        if (added)
            day->second = FlowBetween(market, id, plan, 0, SecondsPerDay);
        flows.push_back({date, day->second});
    }
    std::ranges::reverse(flows);
    return flows;
}

server::MoneyFlow SumOf(const std::vector<DayFlow>& days)
{
    server::MoneyFlow sum;
    for (const DayFlow& day : days) {
        std::ranges::transform(sum.bought, day.flow.bought, sum.bought.begin(), std::plus());
        std::ranges::transform(sum.sold, day.flow.sold, sum.sold.begin(), std::plus());
    }
    return sum;
}

std::vector<server::IndicatorRow> MainInflowRows(const std::vector<DayFlow>& days)
{
    std::vector<server::IndicatorRow> rows;
    // An inflow of 25,000,000 becomes 2500, in the 万元 of the indicator's title.
    for (const DayFlow& day : days)
        rows.push_back({day.date, {day.flow.MainInflow() / kTenThousand}});
    return rows;
}

std::optional<formula::analysis_LineProperty> DefinitionOf(const GUID& id)
{
    if (id != kMainInflowIndicator)
        return std::nullopt;
    formula::analysis_LineProperty definition{.key = formula::IndicatorKey::Server,
                                              .periodMask = formula::period_bit::Days,
                                              .title = "主力净流入(万元)",
                                              .name = "ZLJLR",
                                              .lineCount = 1};
    definition.lines[0] = {.name = "净流入", .label = "净流入=%4.0f", .shown = 1, .parameterIndex = -1};
    return definition;
}

std::optional<double> NetBuying(const GUID& service, int subIndex, StockPosition position)
{
    // The quote is looked up only for the one field served here; another service or index has no
    // value.
    const auto quote = service == kNetBuyingField && subIndex == 0 ? quotes::GetQuoteByIndex(position) : std::nullopt;
    if (!quote || (*quote)[Field::Volume] <= 0)
        return std::nullopt;
    // The surplus of buying as a share of the volume, applied to the amount: 600 bought and 400
    // sold of 1000, for an amount of 50000, give 0.2 * 50000 = 10000. The check above keeps a day
    // without trades from dividing by zero.
    return ((*quote)[Field::BuyVolume] - (*quote)[Field::SellVolume]) / (*quote)[Field::Volume] *
           (*quote)[Field::Amount];
}

class AnalysisService : public CVQResource {
public:
    AnalysisService()
    {
        // Serves both flow commands: `days`, when set, gets an entry for each day, otherwise
        // `answer` gets one total. The inner closures hold the caller's callback and not `this`,
        // because they may run after the service has gone.
        const auto requestFlow = [this](server::Handle previous, const server::MoneyFlowRequest& request) {
            if (request.days)
                return Queue(previous, request, [answer = request.days](const std::vector<DayFlow>& days) {
                    std::vector<server::DayMoneyFlow> flows;
                    for (const DayFlow& day : days)
                        flows.push_back({day.date, {day.flow.bought, day.flow.sold}});
                    answer(flows);
                });
            return Queue(previous, request, [answer = request.answer](const auto& days) { answer(SumOf(days)); });
        };
        m_handlers = {
            server::ListIndicators.Serve([] {
                return std::vector<server::Indicator>{{kMainInflowIndicator, "主力净流入", "资金", "模拟行情"}};
            }),
            server::GetDefinition.Serve(DefinitionOf),
            server::RequestIndicator.Serve([this](server::Handle previous, const server::IndicatorRequest& request) {
                return Queue(previous, request,
                             [answer = request.answer](const auto& days) { answer(MainInflowRows(days)); });
            }),
            server::ListFields.Serve([] {
                return std::vector<server::FieldService>{
                    {kNetBuyingField, "资金", {{.style = 2, .name = "主动净买(万)"}}}};
            }),
            server::GetFieldValue.Serve(NetBuying),
            server::RequestRangeFlow.Serve(requestFlow),
            server::RequestMoneyFlow.Serve([requestFlow](server::Handle previous, server::MoneyFlowRequest request) {
                // The day by day flows are those of the range; the total is today's alone.
                if (!request.days)
                    request.firstDate = Clock::Today();
                return requestFlow(previous, request);
            }),
            server::Release.Serve([this](server::Handle handle) { m_open->erase(handle); }),
        };
    }

    /// Beside another quote server its figures would be those of a market that the user does not see.
    bool OnCreate() override
    {
        const PracticeSettings settings = PracticeSettings::Read();
        // With a quote server set, no worker starts and the handlers are emptied, so that
        // `ResourceData` has none left to serve a command with. Creation succeeds either way.
        if (settings.quoteServer.empty())
            m_worker = std::jthread([this, market = MarketSettingsOf(settings.marketOptions)](std::stop_token stop) {
                Work(market, stop);
            });
        else
            m_handlers.clear();
        return true;
    }

    CommandValue ResourceData(const ResourceCommand& command) override { return ServeCommand(m_handlers, command); }

private:
    struct Job {
        server::Handle handle;
        server::Subject subject;
        std::function<void(const std::vector<DayFlow>&)> answer;
    };

    // Replaces the request `previous` by a new one. Taking it out of `m_open` drops its answer
    // even if the worker is already busy with it; taking it out of `m_jobs` spares the work if
    // not. Handles start at 1, so a `previous` of 0 matches nothing. The lock guards the jobs
    // alone, as the worker never looks into `m_open`.
    server::Handle Queue(server::Handle previous, const server::Subject& subject, decltype(Job::answer) answer)
    {
        m_open->erase(previous);
        m_open->insert(++m_lastHandle);
        const std::scoped_lock lock(m_mutex);
        std::erase_if(m_jobs, [previous](const Job& job) { return job.handle == previous; });
        m_jobs.push_back({m_lastHandle, subject, std::move(answer)});
        m_wake.notify_one();
        return m_lastHandle;
    }

    std::optional<Job> NextJob(std::stop_token stop)
    {
        std::unique_lock lock(m_mutex);
        // The wait also returns true when a stop is requested while jobs are queued, so the stop
        // is checked again: the worker then leaves the rest undone instead of holding up the
        // service's end.
        if (!m_wake.wait(lock, stop, [this] { return !m_jobs.empty(); }) || stop.stop_requested())
            return std::nullopt;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        return job;
    }

    void Work(const MarketSettings& settings, std::stop_token stop)
    {
        std::optional<Market> market;
        PastFlows past;
        while (auto job = NextJob(stop)) {
            // The market is made for one date, so the first job after midnight makes a new one.
            // The kept flows go with the old market, which gave out the ids in their keys.
            if (!market || market->Date() != Clock::Today()) {
                market.emplace(settings, Clock::Today());
                past.clear();
            }
            // `FlowsOf` runs here on the worker, while the closure is being made; only the
            // finished days cross to the window thread.
            PostToUiThread([open = m_open, job = *job, days = FlowsOf(*market, job->subject, past)] {
                // Erasing the handle claims the answer: it fails for a request that was released
                // or replaced meanwhile, and the days are dropped. The window that asked may also
                // have been destroyed since.
                if (open->erase(job.handle) && IsWindow(job.subject.window))
                    job.answer(days);
            });
        }
    }

    std::map<std::uint32_t, CommandHandler> m_handlers;
    /// The requests still wanted. It belongs to the window thread, where an answer may arrive after this has gone.
    const std::shared_ptr<std::set<server::Handle>> m_open = std::make_shared<std::set<server::Handle>>();
    server::Handle m_lastHandle = 0;
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::deque<Job> m_jobs;
    // Declared last, so destroyed first: its destructor requests a stop and joins while the mutex,
    // the condition and the jobs that `Work` uses still exist.
    std::jthread m_worker;
};

}  // namespace
}  // namespace tt::practice

TT_EXTENSION_PLUGIN({2, "RORAVEvaVevuzod", "模拟分析服务", tt::RuntimeClassOf<tt::practice::AnalysisService>()})
