#pragma once

// A hidden window that has the day bars of every underlying with options downloaded once a run, one request at a
// time, so that their historical volatility has closes to work on.

#include "frameworkapi/framework/VQWnd.h"
#include "quotes/hub/api/Requests.h"

#include <map>
#include <memory>
#include <optional>

namespace tt::optionlab {

class OptionDataStore;

/// Which underlyings' day bars have been asked for and received. A failed request is asked again later, after the
/// others have had their turn.
class KLineQueue {
public:
    using Key = std::pair<std::string, std::string>;  // code, market

    /// The next underlying to request, when no request is open; it is then marked as asked for.
    std::optional<Key> Next(const std::vector<Key>& underlyings, std::int64_t now);
    /// The answer came with all bars.
    void Received(const Key& key);
    /// The request failed or came back incomplete: another may be sent, and this one is retried after a while.
    void Failed(const Key& key, std::int64_t now);
    /// The open request is void, as when its connection closed.
    void Abandoned(std::int64_t now);
    bool MayRequest() const { return !m_open; }
    bool HasReceived(const Key& key) const;

    static constexpr std::int64_t kRetryAfter = 60'000;  // milliseconds

private:
    struct State {
        bool received = false;
        std::int64_t retryAt = 0;
    };
    std::map<Key, State> m_states;
    std::optional<Key> m_open;
};

class CDialogKLineRecv : public CVQWnd {
public:
    CDialogKLineRecv();
    ~CDialogKLineRecv() override;

    /// Takes up the store's underlyings and asks for the next one's bars.
    void RefreshUnderlyings();
    const KLineQueue& Queue() const { return m_queue; }

protected:
    int OnCreate() override;
    void OnTimer(UINT id) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;

private:
    std::unique_ptr<OptionDataStore> m_store;
    std::vector<KLineQueue::Key> m_underlyings;
    KLineQueue m_queue;
    quotes::RequestId m_request = quotes::kNoRequest;
};

}  // namespace tt::optionlab
