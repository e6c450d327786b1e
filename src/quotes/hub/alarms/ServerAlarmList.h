#pragma once

// "服务器系统报警": the alarms that the quote servers raise over whole markets, as a client keeps and shows them.

#include "frameworkapi/controls/ColorSets.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/Codes.h"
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

class CVQView_SystemDynAlarm;

/// What the list keeps in its view's file "SvrSysAlarm.set": the user's choices per kind, the bell and the list's look.
struct ServerAlarmSettings {
    std::vector<VQSystemAlarm_Item>& mainlandKinds;
    std::vector<VQSystemAlarm_Item>& hongKongKinds;
    std::array<std::int32_t, 8>& widths;
    std::array<std::uint8_t, 8>& hidden;
    VQLISTSET_FONT& fonts;
    VQLISTSET_COLOR& colors;
    VQLISTSET_SET& layout;
    VQFC_VQSCROLLCOLORSET& scrollColors;
    int& bellFrequency;
    int& bellLength;
};
/// Registers those blocks on the channel that reads and writes them.
void RegisterServerAlarmSettings(CVQDataChannelCtrl& channel, const ServerAlarmSettings& settings);

/// The text and colours of an alarm as its kind has them in a set: the built-in colour of the code when the kind asks
/// for automatic colours.
struct ServerAlarmLook {
    std::string text;
    COLORREF textColor = 0xFFFFFF;
    COLORREF backColor = 0;
};
ServerAlarmLook LookOf(const ServerAlarmStore& store, int set, const VQSystemAlarm_Result& alarm);

/// The list of the view.
class CVQList_SystemDynAlarm : public CVQSelectList {
public:
    explicit CVQList_SystemDynAlarm(CVQView_SystemDynAlarm& view);

    int OnCreate() override;
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;
    /// Shows the set's alarms, the newest at the cursor.
    void ShowSet(int set);
    int ShownSet() const { return m_set; }
    /// The page "服务器系统报警": the bell and, per kind, whether it shows, its colours, bell and pop-up.
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;

protected:
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnLButtonDblClkOnListRecord(int line) override;
    void OnContextMenu(CPoint screenPoint) override;
    void OnDrag(CPoint pressPoint) override;

private:
    /// The securities of the selected rows, or of the cursor's.
    std::vector<VQLPARAM_STOCKCODE> SelectedStocks() const;
    /// Applies the fonts, colours and scroll bars of the page.
    void ApplyLook();

    CVQView_SystemDynAlarm& m_view;
    ServerAlarmStore& m_store;
    int m_set = 0;
    /// The line-number column's, then the four columns'; kept as the user sizes and hides them.
    std::array<std::int32_t, 8> m_widths{30, 54, 54, 54, 102};
    std::array<std::uint8_t, 8> m_hidden{};
    VQFC_VQSCROLLCOLORSET m_scrollColors;
    std::vector<VQLPARAM_STOCKCODE> m_menuStocks;  ///< of the last context menu
};

/// The strip in the frame with the newest two alarms of the servers, the newest at the bottom.
class CVQSvrSystemAlarmInRebar : public CVQBarStatic {
public:
    static constexpr int kBarId = 1001;
    static constexpr int kRowHeight = 18;

    void SetList(CVQView_SystemDynAlarm* view) { m_view = view; }
    /// One alarm replaces the newest; two replace both.
    void SetAlarms(std::span<const VQSystemAlarm_Result> alarms);
    const VQSystemAlarm_Result& Older() const { return m_older; }
    const VQSystemAlarm_Result& Newest() const { return m_newest; }
    /// The alarm drawn at a point: the older one in the top row of a bar of two rows.
    const VQSystemAlarm_Result& AlarmAt(CPoint point) const;

protected:
    void Draw(CDC& dc, CPoint pointer) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnContextMenu(CPoint screenPoint) override;

private:
    int Rows() const;
    void DrawAlarm(CDC& dc, const VQSystemAlarm_Result& alarm, int y) const;

    CVQView_SystemDynAlarm* m_view = nullptr;
    VQSystemAlarm_Result m_older, m_newest;
};

/// The dock view that the feed sends the servers' alarms to. Its list's settings are kept in a file of its own in the
/// user's document folder.
class CVQView_SystemDynAlarm : public CVQView {
public:
    CVQView_SystemDynAlarm();
    ~CVQView_SystemDynAlarm() override;

    ServerAlarmStore& Store() { return m_store; }
    CVQList_SystemDynAlarm* List() const { return m_list.get(); }
    /// The bar that shows the last two alarms shown; both know each other.
    void LinkBar(CVQSvrSystemAlarmInRebar* bar);
    /// Shows the set's alarms, and hands the bar the newest.
    void ShowSet(int set);
    static constexpr std::string_view kSettingsFile = "SvrSysAlarm.set";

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
    WndRef<CVQSvrSystemAlarmInRebar> m_bar;
};

}  // namespace tt::quotes::alarms
