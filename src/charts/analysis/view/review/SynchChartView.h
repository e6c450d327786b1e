#pragma once

#include "charts/analysis/api/ChartView.h"
#include "charts/analysis/view/review/SynchPacket.h"

namespace tt::charts {

/// The dock views of the review screen: one to lead and one to follow, or the other way round.
inline constexpr int kSynchReviewViewId = 1006, kSecondSynchReviewViewId = 1007;

/// "同步解盘": an analysis view that tells the other review views what its main window shows, and shows what
/// another one tells it. A packet that it is applying is not passed on.
class CVQSynchChartView : public CVQPLXChartView {
public:
    /// Tells the other review views of a change since the last packet.
    void SendSynchPacket();
    /// Takes a packet; false, and nothing changed, for one that is damaged.
    bool OnSynchPacket(std::span<const std::uint8_t> bytes);
    int PacketsReceived() const { return m_received; }

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnDynVQWndCreateAfter() override;
    /// Its lists have the dark look.
    void FillListSettings(VQLISTSET_FONT& fonts, VQLISTSET_COLOR& colors, VQLISTSET_SET& set) override;

protected:
    int OnCreate() override;
    void InitilizeSet() override;
    void InitilizeOperateMode() override;
    void OnKeyUp(UINT key) override;
    bool PreTranslateMessage(MSG& message) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnCommandHandled(UINT command) override;

private:
    /// What the main window shows now; `kind` None for a window that is not mirrored.
    VQSYNCH_HEAD CurrentHead(VQSYNCH_LISTSTATE& list, VQSYNCH_KCHARTLAYOUT& layout);
    void ApplySynchPacket();
    void ApplyToKChart(class CVQWndKChart& chart);

    bool m_applying = false;
    VQSYNCH_HEAD m_sentHead;
    VQSYNCH_LISTSTATE m_sentList;
    VQSYNCH_KCHARTLAYOUT m_sentLayout;
    int m_received = 0;
    std::optional<SynchPacket> m_packet;
};

}  // namespace tt::charts
