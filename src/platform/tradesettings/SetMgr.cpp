#include "frameworkapi/tradesettings/SetMgr.h"

#include "base/Format.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "frameworkapi/framework/VQWnd.h"
#include "platform/tradesettings/FeeRatePage.h"

#include <atomic>
#include <mutex>

namespace tt {
namespace platform {
namespace {

constexpr int kFeeRateBlock = 0;

StockFeeRates DefaultStockRates()
{
    return {.buyRate = 2.5f,
            .sellRate = 2.5f,
            .buyExtraRate = 0.1f,
            .sellExtraRate = 5.1f,
            .fundBuyRate = 2.5f,
            .fundSellRate = 2.5f,
            .creationRate = 5,
            .redemptionRate = 5,
            .minimumFee = 5};
}

CreditFeeRates DefaultCreditRates()
{
    return {.buyRate = 2.5f,
            .sellRate = 2.5f,
            .lendingSaleRate = 2.5f,
            .buyExtraRate = 0.1f,
            .sellExtraRate = 5.1f,
            .financingInterest = 8.35f,
            .lendingInterest = 8,  // the paper broker's lending rate
            .minimumFee = 5};
}

}  // namespace

/// The terminal's one set of fee rates, alive while any manager is. The pages edit a copy on the window thread; what
/// the modules read is taken over from it under the lock, so that a worker never sees a rate half written. The rates
/// are those of the data root in use: a document opened on another root is another user's, with their own file.
class FeeRateStore {
public:
    /// Managers are made on the window thread only.
    static std::shared_ptr<FeeRateStore> Share()
    {
        static std::weak_ptr<FeeRateStore> shared;
        auto store = shared.lock();
        if (!store) {
            store.reset(new FeeRateStore);
            shared = store;
        }
        return store;
    }

    FEERATEALLDATA& Edited()
    {
        Follow();
        return m_edited;
    }

    FEERATEALLDATA Current()
    {
        Follow();
        std::scoped_lock lock(m_mutex);
        return m_current;
    }

    /// The edited rates hold from now on, and are to be written.
    void Publish()
    {
        m_unsaved = true;
        std::scoped_lock lock(m_mutex);
        m_current = m_edited;
    }

    /// Takes what the file holds, unless an edit has not been written yet.
    void Reload()
    {
        if (Follow() || m_unsaved || !m_file->ReadRegistSaveData())
            return;
        std::scoped_lock lock(m_mutex);
        m_current = m_edited;
    }

    void SaveIfChanged()
    {
        Follow();
        if (m_unsaved && SaveRegistSaveDataBehind(*m_file))
            m_unsaved = false;
    }

private:
    FeeRateStore() { Follow(); }

    /// Reads the rates of another data root, where there is one now; true when it did. An edit that the root before
    /// could not take is not carried over to this one.
    bool Follow()
    {
        const std::scoped_lock following(m_followMutex);
        Path root = DataRoot();
        if (m_file && root == m_root)
            return false;
        m_root = std::move(root);
        m_file = std::make_unique<CVQDataChannelCtrl>(
            Format("%s\\%s", GetVQKrvSystemInformation(SYSINFO_USER_DIR), kFeeRateFileName));
        m_file->RegisterSaveData(kFeeRateBlock, m_edited, SaveClass::Setting);
        m_edited = DefaultFeeRates();
        m_unsaved = false;
        m_file->ReadRegistSaveData();
        std::scoped_lock lock(m_mutex);
        m_current = m_edited;
        return true;
    }

    std::mutex m_followMutex;  ///< a worker may be the first to read after the root changed
    Path m_root;
    std::unique_ptr<CVQDataChannelCtrl> m_file;
    FEERATEALLDATA m_edited = DefaultFeeRates();
    FEERATEALLDATA m_current;
    std::atomic<bool> m_unsaved = false;
    std::mutex m_mutex;
};

}  // namespace platform

FEERATEALLDATA DefaultFeeRates()
{
    FEERATEALLDATA rates;
    rates.shanghai = rates.shenzhen = platform::DefaultStockRates();
    rates.shanghaiCredit = rates.shenzhenCredit = platform::DefaultCreditRates();
    // The paper broker's 2 yuan a contract.
    rates.stockOptions = rates.fundOptions = {.contractFee = 2, .exerciseFixedFee = 1};
    rates.minimumOptionFee = 0;
    rates.marginMultiple = 1;
    return rates;
}

CSetMgr::CSetMgr() : m_rates(platform::FeeRateStore::Share()) {}

CSetMgr::~CSetMgr() = default;

void CSetMgr::Init(CWnd* owner)
{
    m_owner = owner;
}

void CSetMgr::RefreshPropertyInfo()
{
    const FEERATEALLDATA shown = m_rates->Edited();
    m_rates->Reload();
    if (m_rates->Edited() == shown)
        return;
    if (auto* owner = dynamic_cast<CVQDataChannelCtrl*>(m_owner))
        owner->UpdatePropertyInfo();
}

void CSetMgr::SetPropertyInfo(PropertyPages& pages)
{
    OnUserPropertySet(pages, static_cast<int>(pages.pages.size()));
    platform::AddFeeRatePage(pages, m_rates->Edited());
}

bool CSetMgr::IsRestFEE(const PropertyChange& change)
{
    const bool reset = change.id == platform::kResetFeeRatesCell;
    if (!reset && change.id != platform::kFeeRateCell)
        return false;
    if (reset)
        m_rates->Edited() = DefaultFeeRates();
    // Published first: showing the pages again reloads the file, which must not undo the edit.
    m_rates->Publish();
    if (auto* owner = dynamic_cast<CVQDataChannelCtrl*>(m_owner); owner && reset)
        owner->UpdatePropertyInfo();
    return true;
}

void CSetMgr::SaveSetData()
{
    m_rates->SaveIfChanged();
    OnSaveSetData();
}

FEERATEALLDATA CSetMgr::GetFeeRateSetData() const
{
    return m_rates->Current();
}

}  // namespace tt
