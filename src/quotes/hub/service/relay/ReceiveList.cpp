#include "quotes/hub/service/relay/ReceiveList.h"

#include "base/Format.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "frameworkapi/net/Digests.h"

namespace tt::quotes {

namespace {

constexpr int kConnectionsBlock = 1;
/// The first byte of a kept digest. A password in clear, as older files have it, never starts so.
constexpr std::uint8_t kDigestMark = 1;
constexpr std::size_t kDigestBytes = 16;
constexpr int kFewestSilenceSeconds = 3, kUsualSilenceSeconds = 10;

/// The items of a connection's record, by id.
void Describe(SaveItems& items, StoredConnection& connection)
{
    items.Item(0, connection.loginMode);
    items.Item(1, connection.startAtTime);
    items.Item(2, connection.startTime);
    items.Item(3, connection.stopAtTime);
    items.Item(4, connection.stopTime);
    for (int n = 0; n < 3; ++n)
        items.Item(5 + n, connection.unused[static_cast<std::size_t>(n)]);
    items.Item(8, connection.alwaysReconnect);
    items.Item(9, connection.bell);
    items.Item(10, connection.markets);
    items.Item(11, connection.name);
    items.Item(12, connection.address);
    items.Item(13, connection.port);
    items.Item(14, connection.user);
    items.Item(15, connection.password);
    items.Item(16, connection.isolated);
    items.Item(17, connection.proxy);
    items.Item(18, connection.retries);
    items.Item(19, connection.nextServerAfterRetries);
    items.Item(20, connection.resumeFromNow);
    items.Item(21, connection.resumeKilobytes);
    items.Item(22, connection.reconnectWhenSilent);
    items.Item(23, connection.silenceLimit);
}

int HexValue(char digit)
{
    return digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10;
}

}  // namespace

void StoredConnection::SetPassword(std::string_view typed)
{
    if (!typed.empty())
        KeepDigest(GetMD5(typed));
}

void StoredConnection::ProtectPassword()
{
    if (password[0] != kDigestMark && password[0] != 0)
        KeepDigest(PasswordDigest());
    if (std::string clear = proxy.TakeClearPassword(); !clear.empty())
        proxyPassword = std::move(clear);
}

void StoredConnection::KeepDigest(std::string_view digest)
{
    password = {kDigestMark};
    for (std::size_t n = 0; n < kDigestBytes && 2 * n + 1 < digest.size(); ++n)
        password[n + 1] = static_cast<std::uint8_t>(HexValue(digest[2 * n]) << 4 | HexValue(digest[2 * n + 1]));
}

bool StoredConnection::HasPassword() const
{
    return password[0] != 0;
}

std::string StoredConnection::PasswordDigest() const
{
    if (password[0] != kDigestMark) {
        const auto end = std::ranges::find(password, 0);
        return GetMD5(
            {reinterpret_cast<const char*>(password.data()), static_cast<std::size_t>(end - password.begin())});
    }
    std::string digest;
    for (std::size_t n = 1; n <= kDigestBytes; ++n)
        digest += Format("%02x", password[n]);
    return digest;
}

ReceiveSettings StoredConnection::Settings(std::uint32_t etfMarkets) const
{
    const int silence = silenceLimit < kFewestSilenceSeconds ? kUsualSilenceSeconds : silenceLimit;
    return {.server = {address.str(), port, name.str(), proxy.Through(proxyPassword)},
            .user = user.str(),
            .passwordDigest = PasswordDigest(),
            .markets = markets,
            .etfMarkets = etfMarkets,
            .snapshot = resumeFromNow == 1 ? feed::SaveState::WhenFarBehind : feed::SaveState::Never,
            .snapshotKilobytes = resumeKilobytes,
            .silenceSeconds = reconnectWhenSilent ? silence : 0,
            .autoStart = startAtTime != 0,
            .startTime = startTime,
            .stopTime = stopAtTime ? std::optional(stopTime) : std::nullopt,
            .reconnects = alwaysReconnect != 0,
            .failureLimit = nextServerAfterRetries ? std::optional(retries) : std::nullopt};
}

std::string ReceiveList::FileName()
{
    return GetUserDocumentPath() + "\\HqReceive.set";
}

std::vector<StoredConnection> ReadConnections(std::string_view fileName)
{
    std::vector<StoredConnection> stored;
    CVQDataChannelCtrl file(fileName);
    file.RegisterSaveDataStruct(kConnectionsBlock, stored, ReceiveList::kMostConnections, Describe);
    file.ReadRegistSaveData();
    for (StoredConnection& connection : stored)
        connection.ProtectPassword();
    return stored;
}

bool SaveConnections(std::string_view fileName, std::vector<StoredConnection> stored)
{
    CVQDataChannelCtrl file(fileName);
    file.RegisterSaveDataStruct(kConnectionsBlock, stored, ReceiveList::kMostConnections, Describe);
    return SaveRegistSaveDataBehind(file);
}

void ReceiveList::Read(std::string_view fileName)
{
    m_connections.clear();
    for (StoredConnection& connection : ReadConnections(fileName))
        m_connections.push_back(std::make_unique<ReceiveConnection>(std::move(connection)));
    m_current = 0;
}

bool ReceiveList::Save(std::string_view fileName) const
{
    std::vector<StoredConnection> stored;
    for (const auto& connection : m_connections)
        stored.push_back(connection->stored);
    return SaveConnections(fileName, std::move(stored));
}

void ReceiveList::SetEtfMarkets(std::uint32_t markets)
{
    m_etfMarkets = markets;
    for (const auto& connection : m_connections)
        connection->service->settings.etfMarkets = markets;
}

bool ReceiveList::StartsOnItsOwn(std::size_t index) const
{
    const ReceiveConnection& connection = *m_connections[index];
    return connection.stored.loginMode == LoginMode::Automatic && connection.stored.startAtTime != 0 &&
           connection.automatic;
}

std::size_t ReceiveList::NextOnItsOwn(std::size_t from) const
{
    for (std::size_t step = 0; step < m_connections.size(); ++step)
        if (const std::size_t index = (from + step) % m_connections.size(); StartsOnItsOwn(index))
            return index;
    return from % m_connections.size();
}

std::optional<bool> ReceiveList::Supervise()
{
    if (m_connections.empty())
        return std::nullopt;
    m_current = std::min(m_current, m_connections.size() - 1);
    bool connected = false, givenUp = false;
    CVQHqReceiveService& current = *m_connections[m_current]->service;
    if (current.Client()) {
        givenUp = current.OnTimerCheck();
        connected = current.GetState() == CVQHqReceiveService::State::Connected;
    } else if (m_current = NextOnItsOwn(m_current); StartsOnItsOwn(m_current)) {
        givenUp = m_connections[m_current]->service->OnTimerCheck();
    }
    if (givenUp)
        m_current = NextOnItsOwn(m_current + 1);
    if (std::exchange(m_reported, connected) == connected)
        return std::nullopt;
    return connected;
}

void ReceiveList::Start(std::size_t index)
{
    if (index >= m_connections.size() || Running())
        return;
    m_current = index;
    ReceiveConnection& connection = *m_connections[index];
    connection.service->settings = connection.stored.Settings(m_etfMarkets);
    connection.service->StartByHand();
}

void ReceiveList::Stop(std::size_t index)
{
    if (ReceiveConnection* connection = At(index)) {
        connection->automatic = false;
        connection->service->Stop();
    }
}

void ReceiveList::StopAll()
{
    for (const auto& connection : m_connections)
        connection->service->Stop();
}

void ReceiveList::Change(std::size_t index, const StoredConnection& settings)
{
    if (ReceiveConnection* connection = At(index)) {
        connection->stored = settings;
        connection->service->settings = settings.Settings(m_etfMarkets);
    }
}

bool ReceiveList::Add(const StoredConnection& settings)
{
    if (m_connections.size() >= kMostConnections)
        return false;
    m_connections.push_back(std::make_unique<ReceiveConnection>(settings));
    return true;
}

void ReceiveList::Remove(std::size_t index)
{
    if (index >= m_connections.size())
        return;
    m_connections[index]->service->Stop();
    m_connections.erase(m_connections.begin() + static_cast<std::ptrdiff_t>(index));
    if (m_current >= index && m_current > 0)
        --m_current;
}

std::optional<std::size_t> ReceiveList::Running() const
{
    for (std::size_t index = 0; index < m_connections.size(); ++index)
        if (m_connections[index]->service->Client() ||
            m_connections[index]->service->GetState() != CVQHqReceiveService::State::Idle)
            return index;
    return std::nullopt;
}

}  // namespace tt::quotes
