#include "bridges/ctpbridge/api/Exports.h"

#include "base/Format.h"
#include "base/Text.h"
#include "bridges/ctpbridge/Bridge.h"
#include "bridges/ctpbridge/PushSubject.h"
#include "bridges/ctpbridge/SettingsDialog.h"

#include <cstring>

namespace tt::ctpbridge {
namespace {

enum SetCode : int { kServers = 100, kProxy = 102, kSubscribe = 103, kInterfaceKind = 104, kUnsubscribe = 105 };
constexpr std::uint8_t kFuturesInterface = 19;

constexpr MidMarketEntry kMarketEntries[] = {
    {0x0B0A, {}, "期指账号"}, {0x0B07, {}, "郑州账号"}, {0x0F07, {}, "上海账号"}, {0x1007, {}, "大连账号"}};

bool g_allSlotsStarted = false;
MidProxySet g_proxy{};

bool IsSlot(int slot)
{
    return slot >= 0 && slot < kSlots;
}

bool IsLastSlot(int slot)
{
    return slot == Current()->workerThreads - 1;
}

/// One bit a market, from the left: set when the market's flag is not one of `absent`.
std::uint8_t MaskOf(std::string_view flags, std::string_view absent)
{
    std::uint8_t mask = 0;
    for (std::size_t n = 0; n < std::min<std::size_t>(flags.size(), 7); ++n)
        if (absent.find(flags[n]) == std::string_view::npos)
            mask |= static_cast<std::uint8_t>(0x80 >> n);
    return mask;
}

std::string KeyOf(const MidObserverRecord& record)
{
    return record.key ? std::string(record.key, record.keyLength) : std::string();
}

}  // namespace
}  // namespace tt::ctpbridge

using namespace tt;
using namespace tt::ctpbridge;

extern "C" {

int Zor2014_Init(int slot, MidWindow* window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t)
{
    if (!IsSlot(slot))
        return 0;
    if (g_allSlotsStarted)
        return 1;
    if (IsLastSlot(slot))
        g_allSlotsStarted = true;
    auto& entry = SlotEntry(slot);
    if (entry)
        entry->event.Set();
    entry = std::make_unique<SlotContext>();
    entry->slot = slot;
    entry->window = window;
    entry->message = message;
    entry->wParam = wParam;
    if (slot == 0) {
        UseProxy(g_proxy);
        Pool& pool = Pool::Get();
        pool.window = window;
        pool.message = message;
        pool.wParam = wParam;
        pool.Create(Current()->instanceCount);
        CPushSubject::Get().Start();
    }
    return 1;
}

int Zor2014_Quit(int slot)
{
    if (!IsSlot(slot))
        return 0;
    g_allSlotsStarted = false;
    if (auto& entry = SlotEntry(slot)) {
        entry->event.Set();
        entry.reset();
    }
    if (IsLastSlot(slot)) {
        CPushSubject::Get().Stop();
        Pool::Get().Release();
    }
    return 1;
}

int Zor2014_ReadSet()
{
    return LoadSettings() ? 1 : 0;
}

int Zor2014_ModiSet()
{
    return RunSettingsDialog() ? 1 : 0;
}

int Zor2014_GetNormalSet(int code, void* record, int length)
{
    if (!record)
        return 0;
    switch (code) {
    case kServers: {
        if (length < static_cast<int>(sizeof(MidServerEntry)) || length % sizeof(MidServerEntry) != 0)
            return 0;
        std::vector<MidServerEntry> servers(static_cast<std::size_t>(length) / sizeof(MidServerEntry));
        std::memcpy(servers.data(), record, static_cast<std::size_t>(length));
        ApplyServers(servers);
        return 1;
    }
    case kProxy:
        if (length == sizeof(MidProxySet))
            std::memcpy(&g_proxy, record, sizeof g_proxy);
        return 0;
    case kSubscribe: {
        if (length < static_cast<int>(sizeof(MidObserverRecord)))
            return 0;
        const auto& observer = *static_cast<const MidObserverRecord*>(record);
        if (!observer.deliver)
            return 0;
        CPushSubject::Get().Subscribe(KeyOf(observer), observer.deliver, observer.context, observer.tag);
        return 1;
    }
    case kUnsubscribe:
        if (length < static_cast<int>(offsetof(MidObserverRecord, deliver)))
            return 0;
        CPushSubject::Get().Unsubscribe(KeyOf(*static_cast<const MidObserverRecord*>(record)));
        return 1;
    case kInterfaceKind:
        if (length < 1)
            return 0;
        *static_cast<std::uint8_t*>(record) = kFuturesInterface;
        return 1;
    default: return 0;
    }
}

int Zor2014_GetAnswer(std::intptr_t, int slot, std::intptr_t, const MidRequest* request, std::intptr_t,
                      MidAnswerHead* head, void* rows1, int length1, void* rows2, int length2, void* rows3, int length3,
                      std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t)
{
    if (!request || !head)
        return 0;
    SlotContext* context = SlotOf(slot);
    if (!context) {
        // The host reads its answer from the head, whatever the return says.
        head->function = request->function;
        head->result = kResultFailed;
        head->message = slot >= 0 && slot < kSlots ? Format("工作线程%d未初始化", slot)
                                                   : Format("工作线程号%d不在0..%d之内", slot, kSlots - 1);
        return 0;
    }
    const auto buffer = [](void* data, int length) {
        return RowBuffer{static_cast<std::uint8_t*>(data), length > 0 ? static_cast<std::size_t>(length) : 0};
    };
    const RowBuffer rows[3] = {buffer(rows1, length1), buffer(rows2, length2), buffer(rows3, length3)};
    return RunRequest(*context, *request, *head, rows);
}

int Zor2014_GetRemoteZjzh(std::intptr_t, int slot, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
                          std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
                          std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t)
{
    return SlotOf(slot) ? 1 : 0;
}

int Zor2014_YYBCX(std::intptr_t, const MidRequest* request, std::intptr_t, MidAnswerHead* head, void* rows1,
                  std::intptr_t, void* rows2, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
                  std::intptr_t, std::intptr_t)
{
    if (!request || !head || !rows1 || !rows2)
        return 0;
    head->function = request->function;
    std::memcpy(rows1, kMarketEntries, sizeof kMarketEntries);
    const auto settings = Current();
    const MidSettings& live = *settings;
    auto* branches = static_cast<MidBranchEntry*>(rows2);
    const auto describe = [](MidBranchEntry& entry, std::string_view code, std::string_view name, std::uint8_t mask) {
        entry.code = CutText(code, 7);
        entry.name = CutText(name, 31);
        entry.marketMask = mask;
        entry.flags = kBranchFlags;
    };
    describe(branches[0], live.branchCode, live.branchName, MaskOf(live.marketFlags, "*"));
    for (std::size_t n = 0; n < live.otherBranches.size(); ++n) {
        const OtherBranch& other = live.otherBranches[n];
        describe(branches[n + 1], other.code, other.name, MaskOf(other.markets, "Xx*"));
    }
    head->result = kResultOk;
    head->blockCount = 2;
    head->rowCounts[0] = std::size(kMarketEntries);
    head->rowSizes[0] = sizeof(MidMarketEntry);
    head->rowCounts[1] = static_cast<std::uint32_t>(live.otherBranches.size() + 1);
    head->rowSizes[1] = sizeof(MidBranchEntry);
    return 1;
}

int Zor2014_GetLocalYybCode(char* code)
{
    if (!code)
        return 0;
    const auto settings = Current();
    const std::string& branch = settings->branchCode;
    std::memcpy(code, branch.c_str(), branch.size() + 1);
    return 1;
}

int Zor2014_GetWorkThreadItems(int* count)
{
    if (!count)
        return 0;
    *count = Current()->workerThreads;
    return 1;
}

int Zor2014_SetHardID(std::intptr_t, std::intptr_t)
{
    return 0;
}
}
