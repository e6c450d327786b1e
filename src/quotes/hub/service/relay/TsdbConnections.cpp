/*
 * Keeps a short list of time-series server connections, in memory with their typed passwords and
 * on disk as a fixed array of records without them. Read fills the list, Add, Change and Remove
 * alter it in memory, and nothing reaches the file until Save. Connect hands the account and the
 * passwords to the connection's entry, which owns the link. Supervise has to be called at a steady
 * pace, since it drives the entries and takes the traffic rates as differences between two calls.
 */
#include "quotes/hub/service/relay/TsdbConnections.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/WriteBehind.h"
#include "frameworkapi/framework/Environment.h"
#include "quotes/feedwire/api/Packet.h"

namespace tt::quotes {
namespace {

/// Connections of the time-series service take their request ids apart from the quote servers' groups.
constexpr int kTsdbGroup = 3;

HQSITE_RECORD SiteOf(const TsdbConnectionRecord& record)
{
    HQSITE_RECORD site;
    site.name = record.description.view();
    site.address = record.address.view();
    site.port = record.port;
    return site;
}

}  // namespace

TsdbConnection::TsdbConnection(const TsdbConnectionRecord& kept) : record(kept), entry(SiteOf(kept), kTsdbGroup) {}

std::string TsdbConnections::FileName()
{
    return GetUserDocumentPath() + "\\connection2.set";
}

void TsdbConnections::Read(std::string_view fileName)
{
    m_connections.clear();
    const Path file = DataPath(fileName);
    const Result<Bytes> content = ReadFile(file);
    if (!content)
        return;
    // The file has no header or count: its length alone, 8 records of 304 bytes or 2432 in all,
    // tells whether it can be taken.
    if (content->size() != kMostConnections * sizeof(TsdbConnectionRecord)) {
        // Kept aside: the next save would write the list anew over the connections that the user saved.
        const Result<Path> aside = KeepAside(file);
        ReportDamagedFile(
            Format("时序数据连接“%s”无法读取（长度%zu字节不符）", PathText(file.filename()), content->size()) +
            (aside ? Format("，原文件已保留为“%s”。连接需重新添加。", PathText(aside->filename()))
                   : Format("，未能另存（%s）。", aside.Reason())));
        return;
    }
    for (std::size_t n = 0; n < kMostConnections; ++n) {
        auto record =
            feed::ReadRecord<TsdbConnectionRecord>(ByteView(*content).subspan(n * sizeof(TsdbConnectionRecord)));
        // Empty slots are skipped, so the list closes up: with slots 0 and 2 in use, slot 2
        // becomes index 1 and is saved there.
        if (!record.IsComplete())
            continue;
        std::string password;
        // IsComplete has ruled out a first byte of 0, so a byte that is not the mark begins a
        // password in clear. It is copied out before the assignment below, which sets the mark and
        // zeroes the other 15 bytes.
        if (record.password[0] != TsdbConnectionRecord::kPasswordMark) {
            password = FixedText<16>(std::string_view(reinterpret_cast<const char*>(record.password.data()),
                                                      record.password.size()))
                           .str();
            record.password = {TsdbConnectionRecord::kPasswordMark};
        }
        auto connection = std::make_unique<TsdbConnection>(record);
        connection->password = std::move(password);
        connection->proxyPassword = connection->record.proxy.TakeClearPassword();
        m_connections.push_back(std::move(connection));
    }
}

bool TsdbConnections::Save(std::string_view fileName) const
{
    Bytes content(kMostConnections * sizeof(TsdbConnectionRecord));
    for (std::size_t n = 0; n < m_connections.size(); ++n) {
        // Works on a copy, so marking the passwords leaves the records of the list as they are.
        TsdbConnectionRecord record = m_connections[n]->record;
        record.password = {TsdbConnectionRecord::kPasswordMark};
        record.proxy.MarkPassword(record.proxy.HasPassword());
        std::ranges::copy(BytesOf(record), content.begin() + static_cast<std::ptrdiff_t>(n * sizeof record));
    }
    // The write runs later and its failure goes to the log, so the true returned here says that
    // the content was handed over, not that it is on disk.
    WriteBehind::Shared().Write(DataPath(fileName), std::move(content), Durability::Synced,
                                [](const Failure& failure) { LogError("%s", failure.reason); });
    return true;
}

bool TsdbConnections::Add(const TsdbConnectionRecord& record, Typed typed)
{
    // Refused before anything is added, so the list never outgrows the slots that Save lays out.
    if (m_connections.size() >= kMostConnections || !record.IsComplete())
        return false;
    m_connections.push_back(std::make_unique<TsdbConnection>(record));
    m_connections.back()->password = typed.password;
    m_connections.back()->proxyPassword = typed.proxyPassword;
    return true;
}

void TsdbConnections::Change(std::size_t index, const TsdbConnectionRecord& record, Typed typed)
{
    TsdbConnection* connection = At(index);
    if (!connection)
        return;
    // The record and the entry's site change together, or the next Connect would still go to the
    // former server. No link is closed or opened here. Passwords given empty leave those typed
    // before in place.
    connection->record = record;
    connection->entry.site = SiteOf(record);
    if (!typed.password.empty())
        connection->password = typed.password;
    if (!typed.proxyPassword.empty())
        connection->proxyPassword = typed.proxyPassword;
}

const TsdbConnectionRecord* TsdbConnections::Record(int index) const
{
    const TsdbConnection* connection = index >= 0 ? At(static_cast<std::size_t>(index)) : nullptr;
    return connection ? &connection->record : nullptr;
}

int TsdbConnections::IsConnected(int index) const
{
    const TsdbConnection* connection = index >= 0 ? At(static_cast<std::size_t>(index)) : nullptr;
    if (!connection)
        return -1;
    // A link still being set up counts as 0; -1 is kept for an index without a connection.
    return connection->entry.GetState() == CVQHqServerEntry::State::Steady ? 1 : 0;
}

void TsdbConnections::Remove(std::size_t index)
{
    if (index < m_connections.size())
        m_connections.erase(m_connections.begin() + static_cast<std::ptrdiff_t>(index));
}

bool TsdbConnections::Connect(std::size_t index)
{
    TsdbConnection* connection = At(index);
    // A missing proxy password does not stop the connection, a missing login password does.
    // Account and proxy are set on the entry before its Connect, which takes no arguments.
    if (!connection || connection->password.empty())
        return false;
    connection->entry.timeSeriesAccount =
        CVQHqServerEntry::Account{.user = connection->record.account.str(), .password = connection->password};
    connection->entry.proxy = connection->record.proxy.Through(connection->proxyPassword);
    connection->entry.Connect();
    return true;
}

void TsdbConnections::Disconnect(std::size_t index)
{
    if (TsdbConnection* connection = At(index))
        connection->entry.Disconnect();
}

void TsdbConnections::Supervise()
{
    for (const auto& connection : m_connections) {
        connection->entry.OnTimerCheck();
        // Asked for after the check, so that the client counted is the one the check leaves.
        const HQClient* client = connection->entry.Client();
        const std::uint64_t sent = client ? client->GetTraffic().sent.load() : 0;
        const std::uint64_t received = client ? client->GetTraffic().received.load() : 0;
        // The totals are unsigned and can fall when a client is gone or new. Taking the smaller
        // value off keeps the rate at 0 instead of wrapping: after 5000, a total of 100 gives 100
        // - 100 = 0, and a following 350 gives 250.
        connection->sentRate = static_cast<std::int64_t>(sent - std::min(sent, connection->sent));
        connection->receivedRate = static_cast<std::int64_t>(received - std::min(received, connection->received));
        connection->sent = sent;
        connection->received = received;
    }
}

}  // namespace tt::quotes
