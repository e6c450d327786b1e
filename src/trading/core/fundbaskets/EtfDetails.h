#pragma once

#include "base/FolderNames.h"
#include "frameworkapi/framework/VQWnd.h"
#include "frameworkapi/ui/Application.h"
#include "quotes/hub/api/EtfList.h"
#include "quotes/hub/api/Requests.h"
#include "trading/core/fundbaskets/EtfCatalog.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace tt::trading::fundbaskets {

/// Posted to the owner window on the window thread when a fetch ends; wParam 1 when it brought a good list.
inline constexpr UINT WM_ETF_LIST_FETCHED = 0x6110;

/// Loads an ETF's list and fetches a newer one from the quote server when the list on disk is of another day or has
/// no components. A good list on disk is read at once. One fetch runs at a time, and a load that needs another while
/// it runs is refused; a fetch ends when the server answers, at once when its request cannot go out, and at the
/// latest five seconds after it began. On the window thread a load that needs a fetch returns nothing at once and the
/// owner hears of the outcome; a worker waits for it.
/// The window itself only receives the download's answer.
class CETFDetailMgr : public CVQWnd {
public:
    static constexpr std::int64_t kFetchMilliseconds = 5000;

    CETFDetailMgr();
    ~CETFDetailMgr() override;

    /// The one made by the plug-in's resource; null before it or after it.
    static CETFDetailMgr* GetInstance();

    std::optional<quotes::VQETFCreationRedemptionList> LoadBasket(std::string_view code, std::string_view market,
                                                                  bool showMessages);
    /// The description of the list last loaded.
    std::string GetDetailText() const;
    /// Deletes the list file, so that the next load fetches it.
    bool DeleteListFile(std::string_view code, std::string_view market);
    /// The window that message boxes belong to and that hears when a fetch ends.
    void SetOwnerWindow(CWnd* owner);
    bool IsBusy() const;
    /// Ends the fetch that runs with nothing, and forgets the lists of the user whose document closes.
    void Forget();

protected:
    int OnCreate() override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;

private:
    struct Fetch {
        std::string code, market;
        bool showMessages = false;
        std::int64_t deadline = 0;  ///< Clock::Ticks()
        ListCheck lastCheck = ListCheck::Empty;
    };

    /// The list on disk when it is today's and whole. A damaged one is kept aside, so that a fetch brings it whole.
    std::optional<quotes::VQETFCreationRedemptionList> ReadGood(std::string_view code, std::string_view market,
                                                                bool showMessages, ListCheck& check);
    void Remember(const quotes::VQETFCreationRedemptionList& list);
    void StartFetch();
    void AbandonFetch();
    void CheckFetch(bool answered);
    void GiveUp(const Fetch& fetch, ListCheck check);
    void EndFetch(std::optional<quotes::VQETFCreationRedemptionList> list);
    void AfterDownload(const Fetch& fetch, const quotes::VQETFCreationRedemptionList& list);
    void Tell(std::string_view text, std::string_view caption) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_ended;  ///< a fetch has ended, or a worker has stopped waiting for one
    std::optional<Fetch> m_fetch;     ///< while one runs
    int m_fetchesEnded = 0;
    int m_waiters = 0;  ///< workers waiting for a fetch to end
    /// Tells what a worker posted to the window thread whether the fetcher is still there.
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
    std::optional<quotes::VQETFCreationRedemptionList> m_fetched;  ///< what the last fetch brought
    std::string m_detail;
    HWND m_owner = 0;
    quotes::RequestId m_request = quotes::kNoRequest;
    Timer m_deadlineTimer;
    std::optional<FolderNames> m_history;  ///< the dated copies, on the window thread
};

}  // namespace tt::trading::fundbaskets
