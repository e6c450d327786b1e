#pragma once

// The strategy download client: a client processor that logs in to a strategy server, asks for its pushes, keeps
// the pushed base information of strategies, messages and notifications, downloads contents on demand, and reports
// usage and the user's trading accounts. An engine derives from it and overrides the answers.

#include "net/linkframe/api/ClientProcessor.h"
#include "net/strategyfetch/api/StrategyMessages.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tt::strategyfetch {

class TT_API CStrategyFetcher : public linkframe::CVZClientNetFrameProcessor {
public:
    CStrategyFetcher();
    ~CStrategyFetcher() override;

    /// Starts the delivery thread if none runs, and connects through the proxy when one is set.
    bool Connect(const char* ip, unsigned short port);
    /// For the `Connect` calls that follow; an empty address means none.
    void SetProxy(VZ_PROXY_TYPE kind, std::string_view address, unsigned port, std::string_view user,
                  std::string_view password);

    // Each sends one message and is true only when all of it was taken.
    bool Login(const Rqt_sps_login_req& request);
    bool ReqPush();
    /// Held contents are answered by `OnDownloadCompleted` on the delivery thread; only the missing ones are asked
    /// for. True when nothing had to be sent.
    bool Download(std::span<const Rqt_stra_id> ids);
    bool UploadUsedInfo(std::span<const Rqt_sps_used_info> records);
    /// False without sending when the message would exceed 64 KB: more than 1023 accounts.
    bool SetUserInfo(UserOperation operation, std::span<const Rqt_sps_user_info> accounts);

    /// The base records whose kind matches the pattern as a whole (ECMAScript), in key order; none for a pattern
    /// that is not a valid expression.
    std::vector<Rqt_sps_stra_baseinfo> GetBaseInfoList(std::string_view pattern) const;
    /// The base record keyed by the id's first text.
    std::optional<Rqt_sps_stra_baseinfo> GetBaseInfo(const Rqt_stra_id& id) const;
    /// A copy of a downloaded content; nothing when it is not held, as after a disconnect.
    static std::optional<Bytes> GetContent(const Rqt_stra_id& id);
    /// Stops the delivery thread and waits for it; a later `Connect` starts another.
    static void End();

protected:
    /// Empties the content table that every fetcher shares.
    void OnDisconnected() override;
    void OnReceivePacket(const void* data, int length) override;

    virtual void OnLoginRes(const Rqt_sps_login_res& /*answer*/) {}
    virtual void OnSetUserInfoRsp(const Rqt_sps_set_user_rsp& /*answer*/) {}
    /// After every push: the distinct kinds that it touched, in byte order, joined by '|'.
    virtual void OnUpdateStraInfo(std::string_view /*kinds*/) {}
    /// The contents are available. Runs on the receiving thread for those just arrived and on the delivery thread
    /// for those already held, so an override must lock.
    virtual void OnDownloadCompleted(std::span<const Rqt_stra_id> /*ids*/) {}

private:
    bool SendMessage(const Bytes& message);
    /// Stores a push message's records where they lie; a push that does not fit changes nothing.
    /// False for a push that cannot be read, which changes nothing.
    bool TakePush(ByteView message);
    void TakeContents(std::vector<Content> contents);
    /// Tells of contents that were held already, on the delivery thread.
    bool DeliverLater(std::vector<Rqt_stra_id> ids);

    struct ProxySetting {
        VZ_PROXY_TYPE kind = static_cast<VZ_PROXY_TYPE>(-1);
        std::string address, user, password;
        unsigned port = 0;
    };
    std::string m_serverIp;
    unsigned short m_serverPort = 0;
    ProxySetting m_proxy;

    /// A base record under the id that it was added with.
    struct BaseEntry {
        FixedText<32> key;
        Rqt_sps_stra_baseinfo info;
    };
    mutable std::mutex m_baseLock;
    /// In key order: a server lists its records so, and a full push is copied in as it lies.
    std::vector<BaseEntry> m_baseInfo;
};

}  // namespace tt::strategyfetch
