#pragma once

// "动态报警": one alarm configuration of the user, its view of raised alarms and their list.

#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/controls/PropertyGrid.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/alarms/AlarmBar.h"
#include "quotes/hub/alarms/AlarmEngine.h"
#include "quotes/hub/alarms/AlarmHistory.h"

namespace tt::quotes::alarms {

inline constexpr std::string_view kAlarmDocuments = "动态报警";
inline constexpr int kFirstAlarmDocumentId = 41700;

/// The colours of a rising, a falling and an unchanged price in the alarm list.
struct PriceColors {
    COLORREF up = 0x0000FF;
    COLORREF down = 0x00A000;
    COLORREF flat = 0;

    COLORREF BySign(double change) const { return change > 0 ? up : change < 0 ? down : flat; }
};
static_assert(sizeof(PriceColors) == 12);

/// How the list of raised alarms looks. The list keeps it with its own saved state; the document's settings pages
/// edit a copy.
struct AlarmListLook {
    VQLISTSET_FONT fonts;
    VQLISTSET_COLOR colors;
    VQLISTSET_SET set;
    PriceColors prices;
};

/// All that the user sets in an alarm document.
struct AlarmContent {
    AlarmSettings settings;
    std::array<HistoryKeeping, 3> history{};  ///< by AlarmFamily
    std::uint8_t showAlarmList = 1;
    std::uint8_t showStatusBar = 1;  ///< the alarm bar in the frame
    AlarmBarSettings bar;
    std::uint8_t showRiskPrompt = 0;
    std::string riskPrompt;
    std::vector<StockAlarmRecord> stockAlarms;
    std::vector<AlarmConditionRecord> conditionAlarms;
    AlarmListLook listLook;  ///< the list's, mirrored while the document has a view
};

/// The defaults that a new document starts from: system alarms on conditions 1 to 11.
AlarmContent DefaultAlarmContent();
/// The alarms that still stand after a change of the settings: those of formula kinds whose alarm is gone are dropped.
void PurgeRemovedAlarms(std::vector<VQAlarmData>& raised, const AlarmContent& content);
/// Fills in what a stored document does not hold: the names of the stock alarms' formulas, and the ids of alarms
/// that have none.
void CompleteStoredAlarms(AlarmContent& content);
/// What the settings pages do besides editing fields: add, change and delete the user's alarms by their index.
struct AlarmPageActions {
    std::function<void()> addStock, addCondition;
    /// Shows the pages again: another market's group was chosen.
    std::function<void()> rebuild;
    /// Lets the user choose the class of the system alarms' own range.
    std::function<void()> chooseOwnRange;
    std::function<void(std::size_t)> changeStock, deleteStock, changeCondition, deleteCondition;
};
/// Builds the settings pages of a document's content.
void BuildAlarmPages(PropertyPages& pages, AlarmContent& content, const AlarmPageActions& actions = {});

class CVQViewSysAlarm;

/// The alarm document.
class CPimPLXAlarm : public CVQDocument {
public:
    const AlarmContent& Content() const { return m_content; }
    /// Takes over new settings and alarms and hands them to the view; the file is written behind the window.
    void SetContent(AlarmContent content);
    /// Keeps whether the list or the bar is shown, as the user showed or hid it from the list or the bar.
    void KeepShown(std::uint8_t AlarmContent::*shown, bool show);
    /// Mirrors the look that the view's list read from its saved state, so that the pages edit what the user sees.
    void MirrorListLook(const AlarmListLook& look) { m_content.listLook = look; }
    /// Identifies the class of alarmed securities.
    const VQTradeData_StockClassType& AlarmClass() const { return m_alarmClass; }

    void OnInitVQDocument() override;
    bool OnNewVQDocument(CWnd* parent) override;
    bool OnOpenVQDocument() override;
    void OnCloseVQDocument() override;
    bool OnProperty() override;
    /// Dragged onto a chart, the document carries its class of alarmed securities.
    CommandValue GetVQDocumentData(int kind, CommandValue type, CommandValue) override;

private:
    CVQViewSysAlarm* AlarmView() const;
    /// Marks the document changed and writes it behind the window thread.
    void Changed();
    /// The pages over the working copy, whose every change is taken over at once.
    PropertySource EditingSource();
    AlarmPageActions EditingActions();
    /// Takes over the working copy after an alarm was added, changed or deleted, and shows the pages again.
    void TakeEdits();

    AlarmContent m_content = DefaultAlarmContent();
    AlarmContent m_editing;                  ///< what the settings window edits
    PropertyGrid* m_creationGrid = nullptr;  ///< the pages of the sheet that creates the document, while it is open
    VQTradeData_StockClassType m_alarmClass{.id = UuidCreate(), .position = 1};
};

/// The type of those documents.
class CZelPLXAlarm : public CVQRegistVQFileType {
public:
    void OnRegistFileType() override;
};

/// The list of raised alarms, newest last.
class CVQWndAlarmList : public CVQSelectList {
public:
    explicit CVQWndAlarmList(CVQViewSysAlarm& view) : m_view(view) {}

    int OnCreate() override;
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;

    AlarmListLook Look() const;
    void SetLook(const AlarmListLook& look);
    /// Shows the records with the cursor on the newest, unless the user is reading older ones.
    void ShowRecords(const std::vector<VQAlarmData>& records);

protected:
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnLButtonDblClkOnListRecord(int line) override;
    void OnContextMenu(CPoint screenPoint) override;
    void OnKeyDown(UINT key) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnScrolled(int lines) override;

private:
    /// The user moved the cursor or scrolled within the last while, and left the cursor above the newest alarm.
    bool IsBeingRead() const;
    /// The selected records, or else the one at the cursor.
    std::vector<int> ChosenRecords() const;
    /// What the list shows of an alarm in "报警内容".
    std::string AlarmText(const VQAlarmData& alarm) const;
    /// The trading module's record of an alarm's security.
    VQLPARAM_STOCKCODE OrderOf(const VQAlarmData& alarm) const;
    /// "个股买入", "组合买入" and "多账号买入".
    void BuyAlarmedSecurities(UINT command);

    CVQViewSysAlarm& m_view;
    PriceColors m_prices;
    std::int64_t m_touched = -1;                   ///< tick count of the user's last move in the list
    bool m_showing = false;                        ///< the list moves itself: not the user's doing
    std::vector<int> m_menuRecords;                ///< the records that the open menu's "删除" names
    int m_menuCursor = -1;                         ///< the record at the cursor when the menu opened
    std::vector<VQLPARAM_STOCKCODE> m_menuStocks;  ///< what its "加入自选" adds: the securities of those records
};

/// The view of an alarm document: it tests the document's alarms and keeps those raised.
class CVQViewSysAlarm : public CVQView {
public:
    CVQViewSysAlarm();
    ~CVQViewSysAlarm() override;

    /// Takes the document's settings and alarms; the alarms raised for formulas that are gone are dropped.
    void TakeContent(const AlarmContent& content);
    /// Adds a raised alarm: rings, brings the view forward, publishes the security as a member of the alarm class.
    void RaiseAlarm(const RaisedAlarm& raised);
    /// Adds the alarms that the tests raised on their workers and that wait for the window thread, as the quit does
    /// before the document's save once the tests have stopped.
    void TakeRaisedAlarms();
    std::vector<VQAlarmData>& Records() { return m_records; }
    void RefreshList();
    /// Shows where a formula of the alarms fails, under the list; an empty text takes the line away.
    void ShowDebugInfo(const AlarmDebugInfo& info);
    /// The line shown there; empty while no formula fails.
    std::string DebugText() const { return m_debugText; }
    /// Removes the records whose `marked` is set.
    void DeleteMarkedRecords();
    void DeleteAllRecords();
    /// The name of the user's alarm that raised a record; empty for the system's kinds.
    std::string GetAlarmName(const VQAlarmData& alarm) const;
    AlarmEngine& Tests() { return m_engine; }
    /// Shows or hides the frame's alarm bar; the document keeps the choice.
    void ShowAlarmBar(bool show);
    bool IsAlarmBarShown() const;
    /// Shows the view and brings it forward, or puts it away; the document keeps the choice.
    void ShowList(bool show);
    CVQAlarmInRebar* AlarmBar() const;
    CVQWndAlarmList* List() const { return m_list.get(); }

    /// Asked by the feed once the markets are served again: the servers of the new link know nothing of the alarms.
    static constexpr std::uint32_t kSubscribeAgain = 1;
    /// The markets whose servers were last told what the alarms watch for; 0 when none was reached.
    std::uint32_t SubscribedMarkets() const { return m_subscribedMarkets; }

    int OnCreate() override;
    void OnDestroy() override;
    void OnSize(CSize size) override;
    void OnBeforeSaveRegistSaveData() override;
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;
    void OnActivateVQView(bool active) override;

private:
    CPimPLXAlarm* Document();
    void PublishMembers();
    void ShowLatestOnBar();
    OwnedWnd<CStatic> MakeNote(COLORREF color);
    void ShowNote(OwnedWnd<CStatic>& note, COLORREF color, const std::string& text);
    void Layout();
    void SubscribeAlarmData();
    void CancelSubscriptions();

    /// The alarms raised on the workers that the window thread has yet to take, in the order raised.
    struct RaisedOnWorkers {
        std::mutex mutex;
        std::vector<RaisedAlarm> alarms;
    };

    // Made before the engine, whose alarms reach the view only while it lives.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::shared_ptr<RaisedOnWorkers> m_raised = std::make_shared<RaisedOnWorkers>();
    /// While the view, put away in the last run, waits to be put away again: its showing then is not the user's.
    bool m_restoringPutAway = false;
    AlarmEngine m_engine;
    std::vector<VQAlarmData> m_records;
    std::vector<SavedAlarmData> m_history;
    AlarmWatermarks m_watermarks;          ///< as kept with the view
    std::vector<StockPosition> m_alarmed;  ///< sorted
    std::array<HistoryKeeping, 3> m_keeping{};
    OwnedWnd<CVQWndAlarmList> m_list;
    OwnedWnd<CStatic> m_debugLine, m_riskPrompt;
    std::string m_debugText;
    int m_barId = 0;
    bool m_subscribedClasses = false;
    std::uint32_t m_subscribedMarkets = 0;
    WndRef<CVQAlarmInRebar> m_bar;
    AlarmBarSettings m_barSettings;
};

}  // namespace tt::quotes::alarms
