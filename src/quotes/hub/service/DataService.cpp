#include "quotes/hub/service/DataService.h"

#include "base/Log.h"
#include "frameworkapi/framework/FirstScreen.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/Desktop.h"
#include "info/landingpage/api/StartPage.h"
#include "quotes/hub/api/ClassServices.h"
#include "quotes/hub/api/DataCommands.h"
#include "quotes/hub/feed/Notices.h"
#include "quotes/hub/service/DelayedQuotes.h"
#include "quotes/hub/service/MarketFiles.h"
#include "quotes/hub/service/commands/Commands.h"

namespace tt::quotes {
namespace {

CROZUVUver* theService = nullptr;

/// The engine that `Prepare` made and the days that it takes in, until the service takes them.
struct PreparedEngine {
    std::unique_ptr<CVQTradeData> engine;
    std::future<OpenedDays> days;
};

/// Made on the thread that opens the plug-in's library, which the window thread waits for before it makes a resource.
PreparedEngine& Prepared()
{
    static PreparedEngine prepared;
    return prepared;
}

/// The home page answers it with 1 when the day's data are not to be saved.
constexpr std::uint32_t RESCMD_STARTPAGE_4 = 4;

void RegisterTextGroups()
{
    RegisterVFCLanguageKeyID(TextGroup::Data, "分析数据", "词汇");
    RegisterVFCLanguageKeyID(TextGroup::BaseData, "分析数据", "基本资料");
    RegisterVFCLanguageKeyID(TextGroup::SystemClasses, "分析数据", "系统分类");
    RegisterVFCLanguageKeyID(TextGroup::Alarms, "报警", "词汇");
    RegisterVFCLanguageKeyID(TextGroup::AlarmMenus, "报警", "菜单");
    RegisterVFCLanguageKeyID(TextGroup::DataUpdate, "数据自动更新", "词汇");
}

bool IsFeedCommand(std::uint32_t id)
{
    return (id & ~0xFFFu) == kFirstFeedCommand && id != DATA_SET_HQ_SERVICE && id != DATA_START_HQ_SERVICE;
}

}  // namespace

std::string DataText(std::string_view text)
{
    return GetVFCLanguageString(TextGroup::Data, text);
}

std::string DataUpdateText(std::string_view text)
{
    return GetVFCLanguageString(TextGroup::DataUpdate, text);
}

CROZUVUver& DataService()
{
    return *theService;
}

CVQTradeData& Engine()
{
    return theService->Engine();
}

void CROZUVUver::Prepare()
{
    PreparedEngine& prepared = Prepared();
    if (prepared.engine)
        return;
    prepared.engine = std::make_unique<CVQTradeData>();
    // The home page is not there yet: the setup comes from the settings alone, and is compared when the service is
    // created.
    std::promise<void> started;
    const std::future<void> running = started.get_future();
    prepared.days =
        std::async(std::launch::async, [&engine = *prepared.engine, started = std::move(started)]() mutable {
            bool told = false;
            const auto tell = [&] {
                if (!std::exchange(told, true))
                    started.set_value();
            };
            OpenedDays days = TakeInSavedDays(engine, ReadServiceSetup(false), tell);
            tell();
            return days;
        });
    // This runs between two libraries' loading, which holds back each new thread and each thread's first use of its
    // own variables: the next library waits until the days' workers run.
    running.wait();
}

CROZUVUver::CROZUVUver()
    : m_engine(Prepared().engine ? std::move(Prepared().engine) : std::make_unique<CVQTradeData>()),
      m_preparedDays(std::move(Prepared().days))
{
    theService = this;
    RegisterTextGroups();
}

CROZUVUver::~CROZUVUver()
{
    // Every thread ends while the engine and the commands that it uses are still there.
    if (m_preparedDays.valid())
        m_preparedDays.wait();
    m_counters.closing = true;
    m_engine->StopMyDynIndexThread();
    m_engine->SetTradeMinutesListener({});
    m_engine->SetStreamListener({});
    while (!m_parts.empty()) {
        const auto last = std::move(m_parts.back());
        m_parts.pop_back();
    }
    theService = nullptr;
}

bool CROZUVUver::OnCreate()
{
    m_setup = ReadServiceSetup();
    std::optional<OpenedDays> days;
    if (m_preparedDays.valid()) {
        days = m_preparedDays.get();
        // Chosen by other settings, such as those that the login service has just written: the engine starts again.
        if (days->asked != m_setup)
            m_engine = std::make_unique<CVQTradeData>();
    }
    if (!days || days->asked != m_setup)
        days = TakeInSavedDays(*m_engine, m_setup);
    // A chart that was shown only the server's minutes while its trades came back from the disk reads them again.
    m_engine->SetTradeMinutesListener(AnnounceTodayMinutes);
    // A window that could not read a stream at once, as its pages came back from the disk, reads it then.
    m_engine->SetStreamListener(AnnounceTodayStreams);
    if (const Status opened = OpenVQKRVDataClass(m_setup, std::move(*days)); !opened) {
        LogError("%s", opened.Reason());
        VQMessageBox(GetVQMainFrame(), opened.Reason(), "Error", MB_ICONERROR);
        return false;
    }
    std::ranges::fill(m_counters.marketReady, true);
    if (IsServerMode(m_setup.mode) && !m_setup.lanReceive) {
        m_updateLists.ReadHCUpdate(CompanyLibrary::Mainland);
        m_updateLists.ReadHCUpdate(CompanyLibrary::HongKong);
    }

    AddServiceCommands(m_commands);
    m_parts.push_back(std::make_unique<DelayedQuotes>());
    AddParts();
    for (const auto& part : m_parts)
        part->AddCommands(m_commands);
    for (const auto& part : m_parts)
        part->OnCreate();
    return true;
}

CommandValue CROZUVUver::ResourceData(const ResourceCommand& command)
{
    if (m_setup.lanReceive && m_setup.mode != DataMode::MemoryService && IsFeedCommand(command.id))
        return 0;
    const auto handler = m_commands.find(command.id);
    return handler != m_commands.end() ? handler->second(command) : 0;
}

void CROZUVUver::OnVQKrvServerSet(const CKrvNode* loginAnswer)
{
    for (const auto& part : m_parts)
        part->OnVQKrvServerSet(loginAnswer);
}

void CROZUVUver::OnOpenUserDocument()
{
    m_counters.closing = false;
    for (const auto& part : m_parts)
        part->OnOpenUserDocument();
}

void CROZUVUver::OnAfterOpenUserDocument()
{
    for (const auto& part : m_parts)
        part->OnAfterOpenUserDocument();
    // The saved days' streams are decoded once the first screen has been drawn, which needs none of them; whatever
    // asks for one before then waits for its market's.
    AfterFirstScreen([] {
        if (theService)
            theService->Engine().ReadDayStreams();
    });
}

void CROZUVUver::OnCloseUserDocument()
{
    m_counters.closing = true;
    m_engine->StopMyDynIndexThread();
    for (const auto& part : std::views::reverse(m_parts))
        part->OnCloseUserDocument();
    if (!GetResourceData(startpage::kResource, RESCMD_STARTPAGE_4))
        SaveDynData();
    // The own indexes are worked out here, so they change even when nothing is received.
    if (m_setup.mode == DataMode::Terminal && m_engine->HasDynDataInTerminalBuffer(Market::MI))
        SaveMarket(Market::MI);
}

void CROZUVUver::OnBeginQuit()
{
    for (const auto& part : std::views::reverse(m_parts))
        part->OnBeginQuit();
}

void CROZUVUver::OnCancelQuit()
{
    for (const auto& part : m_parts)
        part->OnCancelQuit();
}

void CROZUVUver::OnChangeLanguage()
{
    m_engine->SetVQBaseDataFieldDefine({}, {});
    RebuildSystemTree();
}

void CROZUVUver::SaveDynData()
{
    if (m_setup.lanReceive || (m_counters.updates == 0 && m_counters.saveRequests == 0))
        return;
    for (int market = 0; market < kMarketCount; ++market)
        SaveMarket(market);
}

void CROZUVUver::SaveMarket(int market)
{
    // An unchanged day is written too, since that also keeps its code table: a part may do it off this thread.
    bool written = false;
    if (m_engine->MarketSet(market).inUse && m_engine->GetDynDataHead(market)) {
        for (const auto& part : m_parts)
            written |= part->OnSaveMarket(market);
    }
    // Once is enough: again only where no part wrote the day, or it changed or failed to land since.
    if (!written || m_engine->HasDynDataInTerminalBuffer(market))
        WriteMarket(market);
}

MinuteOptions CROZUVUver::GetMinutePeriods() const
{
    const std::scoped_lock lock(m_optionsMutex);
    return m_minuteOptions;
}

void CROZUVUver::SetMinutePeriods(const MinuteOptions& options, bool announce)
{
    {
        const auto engineLock = m_engine->Lock();
        const std::scoped_lock lock(m_optionsMutex);
        m_minuteOptions = options;
    }
    if (announce) {
        GetResourceData(kDataService, DATA_REQ_L2_RESYNC);
        ++m_counters.updates;
    }
}

}  // namespace tt::quotes
