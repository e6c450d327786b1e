// The relay's own settings files, each read from the same bytes as the relay reads it at its start: the service's
// "Telecom.set", the receive and upload lists, and the history database's connections. The input is a file's blocks
// without the checksum around them, which would turn nearly every mutation away.

#include "base/Files.h"
#include "common/SaveDataFile.h"
#include "driver/Fuzz.h"
#include "driver/KeptAside.h"
#include "frameworkapi/framework/Environment.h"
#include "quotes/hub/service/relay/ReceiveList.h"
#include "quotes/hub/service/relay/ServiceSettings.h"
#include "quotes/hub/service/relay/TsdbConnections.h"
#include "quotes/hub/service/relay/UploadList.h"

namespace tt::fuzz {
namespace {

using namespace quotes;

/// Where the service keeps its settings.
std::string Telecom()
{
    return GetUserDocumentPath() + "\\Telecom.set";
}

/// What the relay takes from a connection as it starts one.
void Use(const StoredConnection& connection)
{
    static_cast<void>(connection.Settings(0xFF));
    static_cast<void>(connection.PasswordDigest());
}

/// The lists are only read here: no connection starts.
std::unique_ptr<CVZNetWorkServer> NoSessions(std::shared_ptr<UploadLink>)
{
    return nullptr;
}

Bytes BlocksOf(std::string_view stored)
{
    const auto file = SaveDataFile::Load(DataPath(stored));
    return file ? file->blocks.Encode() : Bytes();
}

}  // namespace

std::vector<Bytes> Seeds()
{
    ServiceSettingsFile service;
    service.entries.resize(2);
    static_cast<void>(service.Save());
    StoredConnection connection;
    connection.user = "relay";
    connection.SetPassword("secret");
    static_cast<void>(SaveConnections(ReceiveList::FileName(), {connection, connection}));
    UploadList uploads(NoSessions);
    static_cast<void>(uploads.Add(connection));
    static_cast<void>(uploads.Save());
    TsdbConnections tsdb;
    static_cast<void>(tsdb.Save());
    return {BlocksOf(Telecom()), BlocksOf(ReceiveList::FileName()), BlocksOf(UploadList::FileName()),
            BlocksOf(TsdbConnections::FileName())};
}

void Run(ByteView input)
{
    RemoveKeptAside();
    const auto blocks = SaveDataBlocks::Decode(input);
    const Bytes image = blocks ? SaveDataFile{"", *blocks}.Encode() : ToBytes(input);
    for (const std::string& stored :
         {Telecom(), ReceiveList::FileName(), UploadList::FileName(), TsdbConnections::FileName()})
        static_cast<void>(ReplaceFile(DataPath(stored), image, Durability::Unsynced));

    ServiceSettingsFile service;
    service.Read();
    if (service.entries.size() > kMostServiceEntries)
        std::abort();
    for (const StoredConnection& connection : ReadConnections(ReceiveList::FileName()))
        Use(connection);
    UploadList uploads(NoSessions);
    uploads.Read();
    for (const auto& connection : uploads.Connections())
        Use(connection->stored);
    TsdbConnections tsdb;
    tsdb.Read();
    if (tsdb.Connections().size() > TsdbConnections::kMostConnections)
        std::abort();
}

}  // namespace tt::fuzz
