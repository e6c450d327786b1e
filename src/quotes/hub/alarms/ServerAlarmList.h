#pragma once

// "服务器系统报警": the alarms that the quote servers raise over whole markets, as a client keeps and shows them.

#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Rankings.h"

namespace tt::quotes::alarms {

using feed::VQSystemAlarm_Item;

/// The text of an alarm in its kind's words: "大单 2046", "快速上涨 3.59%"; empty for a kind that has none.
std::string ServerAlarmText(const VQSystemAlarm_Result& alarm);

/// What a client keeps of the servers' alarms, for the mainland servers (set 0) and the Hong Kong one (set 1).
class ServerAlarmStore {
public:
    static constexpr int kSetCount = 2;
    static constexpr std::uint32_t kDefaultCapacity = 500;

    struct DataSet {
        bool hasKinds = false;  ///< alarms before the server's kinds are dropped
        std::vector<VQSystemAlarm_Item> kinds;
        std::uint32_t capacity = kDefaultCapacity;
        int received = 0;                          ///< alarms since the kinds came
        std::vector<VQSystemAlarm_Result> stored;  ///< the newest, in time order
        std::vector<VQSystemAlarm_Result> shown;   ///< of those, the ones of shown kinds
    };
    /// What the new alarms ask for.
    struct Notice {
        bool bell = false;
        bool popUp = false;
    };

    ServerAlarmStore();

    /// A server's kinds replace the set's, keeping the user's choices of the codes that stay; its alarms are cleared.
    void TakeKinds(int set, std::uint32_t capacity, std::span<const VQSystemAlarm_Item> kinds);
    Notice TakeAlarms(int set, std::span<const VQSystemAlarm_Result> alarms);
    /// Shows again what the kinds' choices now let through.
    void Rebuild(int set);

    const DataSet& Set(int set) const { return m_sets[Clamped(set)]; }
    DataSet& Set(int set) { return m_sets[Clamped(set)]; }
    const VQSystemAlarm_Item* KindOf(int set, int code) const;
    /// All stored alarms when `serial` is not the set's count of received ones, which it then becomes.
    std::vector<VQSystemAlarm_Result> Since(int set, int& serial) const;

private:
    static std::size_t Clamped(int set) { return set == 1 ? 1 : 0; }

    std::array<DataSet, kSetCount> m_sets;
};

/// The list of the view.
class CVQList_SystemDynAlarm : public CVQSelectList {
public:
    explicit CVQList_SystemDynAlarm(ServerAlarmStore& store) : m_store(store) {}

    int OnCreate() override;
    /// Shows the set's alarms, the newest at the cursor.
    void ShowSet(int set);

protected:
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnLButtonDblClkOnListRecord(int line) override;

private:
    ServerAlarmStore& m_store;
    int m_set = 0;
};

/// The dock view that the feed sends the servers' alarms to.
class CVQView_SystemDynAlarm : public CVQView {
public:
    CVQView_SystemDynAlarm();
    ~CVQView_SystemDynAlarm() override;

    ServerAlarmStore& Store() { return m_store; }
    CVQList_SystemDynAlarm* List() const { return m_list.get(); }
    /// The tone of the bell.
    int bellFrequency = 600;
    int bellLength = 20;

    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;

protected:
    int OnCreate() override;
    void OnSize(CSize size) override;

private:
    void Ring();

    ServerAlarmStore m_store;
    OwnedWnd<CVQList_SystemDynAlarm> m_list;
};

}  // namespace tt::quotes::alarms
