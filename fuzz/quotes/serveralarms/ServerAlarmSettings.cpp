// The servers' alarm list's settings file "SvrSysAlarm.set", read as the list reads it when its view is made, then
// used as the list uses it: the server's kinds take the user's choices of the file, and its alarms are shown by them.
// The input is the file's blocks without the checksum around them, which would turn nearly every mutation away.

#include "base/Files.h"
#include "common/SaveDataFile.h"
#include "driver/Fuzz.h"
#include "driver/KeptAside.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/framework/Environment.h"
#include "quotes/hub/alarms/ServerAlarmList.h"

namespace tt::fuzz {
namespace {

using namespace quotes::alarms;

std::string SettingsFile()
{
    return GetUserDocumentPath() + "\\" + std::string(CVQView_SystemDynAlarm::kSettingsFile);
}

/// The list's values, which the file's blocks replace.
struct ListSettings {
    ServerAlarmStore store;
    std::array<std::int32_t, 8> widths{30, 54, 54, 54, 102};
    std::array<std::uint8_t, 8> hidden{};
    VQLISTSET_FONT fonts;
    VQLISTSET_COLOR colors;
    VQLISTSET_SET layout;
    VQFC_VQSCROLLCOLORSET scrollColors;
    int bellFrequency = 600;
    int bellLength = 20;

    void Register(CVQDataChannelCtrl& channel)
    {
        RegisterServerAlarmSettings(channel, {store.Set(0).kinds, store.Set(1).kinds, widths, hidden, fonts, colors,
                                              layout, scrollColors, bellFrequency, bellLength});
    }
};

/// An alarm of every built-in kind and of a few that the file may name, in both markets.
std::vector<feed::VQSystemAlarm_Result> Alarms(const ServerAlarmStore& store, int set)
{
    std::vector<feed::VQSystemAlarm_Result> alarms;
    std::int32_t time = 34200;
    for (std::int32_t kind = -1; kind <= feed::ServerAlarm::kKindCount + 1; ++kind)
        alarms.push_back(
            {.kind = kind, .time = time++, .price = 100000, .value = 2046, .code = "600000", .market = "SH"});
    for (const feed::VQSystemAlarm_Item& kind : store.Set(set).kinds | std::views::take(4))
        alarms.push_back(
            {.kind = kind.code, .time = time--, .price = 100000, .value = -1, .code = "00700", .market = "HK"});
    return alarms;
}

}  // namespace

std::vector<Bytes> Seeds()
{
    ListSettings defaults;
    defaults.store.Set(1).kinds.front().options |=
        feed::VQSystemAlarm_Item::Bell | feed::VQSystemAlarm_Item::AutoColors;
    CVQDataChannelCtrl channel(SettingsFile());
    defaults.Register(channel);
    static_cast<void>(channel.SaveRegistSaveData());
    const auto file = SaveDataFile::Load(DataPath(SettingsFile()));
    return {file ? file->blocks.Encode() : Bytes()};
}

void Run(ByteView input)
{
    RemoveKeptAside();
    const auto blocks = SaveDataBlocks::Decode(input);
    const Bytes image = blocks ? SaveDataFile{"", *blocks}.Encode() : ToBytes(input);
    if (!ReplaceFile(DataPath(SettingsFile()), image, Durability::Unsynced))
        std::abort();

    ListSettings read;
    CVQDataChannelCtrl channel(SettingsFile());
    read.Register(channel);
    static_cast<void>(channel.ReadRegistSaveData());
    // The list keeps no more kinds than it restores.
    constexpr std::size_t kMostKinds = 128;
    if (read.store.Set(0).kinds.size() > kMostKinds || read.store.Set(1).kinds.size() > kMostKinds)
        std::abort();
    for (int set = 0; set < ServerAlarmStore::kSetCount; ++set) {
        ServerAlarmStore& store = read.store;
        // The file's kinds stand until the server's own come, which keep the user's choices of their codes.
        const std::vector<feed::VQSystemAlarm_Result> early = Alarms(store, set);
        static_cast<void>(store.TakeAlarms(set, early));
        std::vector<feed::VQSystemAlarm_Item> served = feed::DefaultServerAlarmKinds();
        for (const feed::VQSystemAlarm_Item& kind : store.Set(set).kinds | std::views::take(2))
            served.push_back(kind);
        store.TakeKinds(set, 0, served);
        static_cast<void>(store.TakeAlarms(set, Alarms(store, set)));
        int serial = 0;
        for (const feed::VQSystemAlarm_Result& alarm : store.Since(set, serial)) {
            static_cast<void>(LookOf(store, set, alarm));
            static_cast<void>(ServerAlarmText(alarm));
        }
        store.Rebuild(set);
        if (store.Set(set).shown.size() > store.Set(set).stored.size())
            std::abort();
    }
}

}  // namespace tt::fuzz
