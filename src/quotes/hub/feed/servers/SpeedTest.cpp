#include "quotes/hub/feed/servers/SpeedTest.h"

#include "base/Format.h"

namespace tt::quotes {
namespace {

constexpr int kMostSteps = 100;

std::string_view SpeedText(int milliseconds)
{
    return milliseconds < 100 ? "快" : milliseconds < 250 ? "中" : milliseconds < 1000 ? "慢" : "超慢";
}

}  // namespace

SpeedTest::SpeedTest(const std::vector<CVQHqServerEntry*>& entries)
{
    for (CVQHqServerEntry* entry : entries) {
        m_open.emplace_back(
            entry, CVQNetFrameProcessor::CreateClientNetFrameProcessor<CVQNetFrameProcessor>(entry->Address()));
        entry->SetStatusText(FeedText("检测中..."));
    }
}

bool SpeedTest::Check(CVQHqServerEntry& entry, const CVQNetFrameProcessor& link)
{
    if (const auto milliseconds = link.GetLinkSpeed()) {
        entry.SetStatusText(Format("%s(%dms)", FeedText(SpeedText(*milliseconds)), *milliseconds));
        const auto [best, isFirst] = m_best.try_emplace(entry.Group(), Timing{&entry, *milliseconds});
        if (*milliseconds < best->second.milliseconds)
            best->second = {&entry, *milliseconds};
    } else if (link.GetLinkingStatus() != LinkStatus::Linking) {
        entry.SetStatusText(FeedText("连接失败!"));
    } else if (m_steps > kMostSteps) {
        entry.SetStatusText(FeedText("连接超时!"));
    } else {
        return false;
    }
    return true;
}

bool SpeedTest::Step()
{
    ++m_steps;
    std::erase_if(m_open, [this](const auto& open) { return Check(*open.first, *open.second); });
    return m_open.empty();
}

}  // namespace tt::quotes
