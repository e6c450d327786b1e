#pragma once

#include "frameworkapi/controls/Controls.h"
#include "quotes/hub/service/history/dialogs/DownloadRunDialog.h"

namespace tt::quotes {

#pragma pack(push, 1)
/// A security whose history "history.sav" remembers as downloaded, by kind: day, 30-minute, 1-minute, tick.
struct HistoryDoneEntry {
    FixedText<8> code;
    FixedText<4> market;
    std::array<std::uint8_t, 4> done{};
};
#pragma pack(pop)
static_assert(sizeof(HistoryDoneEntry) == 16);

/// The securities to fetch, kind after kind, and those already fetched in earlier runs.
class HistoryDownloadPlan {
public:
    static constexpr int kKinds = 4;
    static constexpr std::size_t kMostDone = 16384;

    /// Lists the securities of the markets; with `resume` those that the done list has finished are skipped.
    void Prepare(const std::vector<int>& markets, const std::array<std::uint8_t, kKinds>& kinds, bool resume,
                 const std::vector<HistoryDoneEntry>& done);
    /// The next security to fetch, moving on; nothing once every kind is done.
    const HistoryDoneEntry* Next();
    /// The current security is fetched: the done list remembers it.
    void MarkDone(std::vector<HistoryDoneEntry>& done);

    int Kind() const { return m_kind; }
    int Position() const { return m_position; }
    std::size_t Size() const { return m_work.size(); }

private:
    std::vector<HistoryDoneEntry> m_work;
    std::array<std::uint8_t, kKinds> m_kinds{};
    int m_kind = 0;
    int m_position = -1;
};

/// "第一次下载分析数据": fetches the day, 30-minute and 1-minute history of every security of up to four markets,
/// and goes on where the last run stopped.
class CDialog_DownLoadAll : public DownloadRunDialog {
public:
    CDialog_DownLoadAll();
    ~CDialog_DownLoadAll() override;

    const HistoryDownloadPlan& Plan() const { return m_plan; }

    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    bool RequestNext();

    CVQDataChannelCtrl m_settings;
    std::array<std::uint8_t, HistoryDownloadPlan::kKinds> m_kinds{1, 1, 1, 0};
    std::array<std::uint8_t, 24> m_marketChecks{};
    std::uint8_t m_resume = 1;
    std::vector<HistoryDoneEntry> m_done;
    std::array<int, 4> m_kindChecks{};
    std::array<int, 4> m_boxes{};
    std::array<int, 4> m_boxMarkets{-1, -1, -1, -1};
    int m_resumeCheck = 1;
    HistoryDownloadPlan m_plan;
    int m_glyph = 0;
    CVQProgress m_progress;
};

}  // namespace tt::quotes
