/*
 * Ties an alarm document to its file and completes it after loading. OnInitVQDocument registers
 * members under block numbers, and the two describers split an alarm record into numbered items,
 * serving reading and writing alike. OnOpenVQDocument then reads what was registered, has
 * CompleteStoredAlarms fill in what the records do not store, and adds the alarm class under the
 * file's name. DefaultAlarmContent builds content from preset thresholds instead of a file.
 */
#include "quotes/hub/alarms/AlarmDocument.h"

#include "base/Text.h"
#include "formula/api/FormulaStore.h"
#include "quotes/hub/api/ClassLists.h"

namespace tt::quotes::alarms {
namespace {

/// The document's blocks in its file.
enum Block {
    // The numbers tie the data in saved files to members, so changing or reusing one would make
    // existing files read wrongly.
    ClassBlock = 0,
    RangesBlock = 1,
    ConditionsBlock = 2,
    BarBlock = 3,
    SysOnBlock = 4,
    StockOnBlock = 5,
    SysBellBlock = 6,
    StockBellBlock = 8,
    ConditionOnBlock = 10,
    ConditionBellBlock = 11,
    CustomOnBlock = 15,
    CustomClassBlock = 16,
    MarketBlock = 18,
    StockAlarmsBlock = 20,
    ConditionAlarmsBlock = 21,
    ShowListBlock = 30,
    ShowBarBlock = 31,
    ShowPromptBlock = 32,
    PromptBlock = 34,
    HistoryKeepingBlock = 101,
    // An offset, not a block: added to a mainland number it gives the Hong Kong one, as 200 + 16 =
    // 216 for the custom class.
    HongKongBlocks = 200,
};

/// The most alarms of each kind that a document holds.
constexpr std::size_t kMostAlarms = 1024;
/// A formula's name in a stock alarm's texts, as the settings have room for it.
constexpr std::size_t kMostFormulaNameBytes = 127;

void DescribeStockAlarm(SaveItems& items, StockAlarmRecord& alarm)
{
    items.Item(0, alarm.settings);
    items.Item(1, alarm.formula);
    items.Item(3, alarm.blocks, 64);
    items.Item(4, alarm.control);
    items.Item(8, alarm.id);
    // Writing keeps the marks as they are; a loaded alarm starts with none raised.
    if (items.IsReading())
        alarm.settings.raised = 0;
}

void DescribeConditionAlarm(SaveItems& items, AlarmConditionRecord& alarm)
{
    // The three switches share one item: they are packed here for writing, and unpacked below
    // after reading has overwritten the array.
    std::array<std::uint8_t, 3> switches{alarm.enabled, alarm.bell, alarm.popup};
    items.Item(0, switches);
    items.Item(1, alarm.marketTexts);
    items.Item(2, alarm.name);
    items.Item(4, alarm.conditions, 64);
    items.Item(5, alarm.rangeActive, 256);
    items.Item(6, alarm.ranges, 256);
    items.Item(7, alarm.control);
    items.Item(8, alarm.id);
    if (items.IsReading()) {
        std::tie(alarm.enabled, alarm.bell, alarm.popup) = std::tuple(switches[0], switches[1], switches[2]);
        // Keeps one flag for each range: with 3 ranges and 2 stored flags the third is added as
        // inactive, and surplus flags are cut.
        alarm.rangeActive.resize(alarm.ranges.size());
    }
}

}  // namespace

// The engine tests one kind more on level-2 quotes than the loop here switches on; that one stays
// as constructed.
AlarmContent DefaultAlarmContent()
{
    AlarmContent content;
    for (SysAlarmGroup& group : content.settings.groups) {
        SysAlarmConditions& conditions = group.conditions;
        for (int kind = 0; kind < kSysAlarmKindCount; ++kind)
            conditions[kind].enabled = 1;
        conditions[0].value2 = conditions[1].value2 = 500;
        for (const int kind : {2, 3}) {
            conditions[kind].value1 = 5;
            conditions[kind].SetPercent(3.5f);
        }
        conditions[11].SetPercent(1.0f);
    }
    return content;
}

void CZelPLXAlarm::OnRegistFileType()
{
    RegistFileType({.documentClass = RuntimeClassOf<CPimPLXAlarm>(),
                    .extension = ".als",
                    .name = std::string(kAlarmDocuments),
                    .description = std::string(kAlarmDocuments),
                    .viewClass = RuntimeClassOf<CVQViewSysAlarm>(),
                    .firstDocumentId = kFirstAlarmDocumentId});
}

// Must run before the file is read: ReadRegistSaveData fills what is registered here, so a member
// left out would not be loaded.
void CPimPLXAlarm::OnInitVQDocument()
{
    AlarmSettings& settings = m_content.settings;
    RegisterSaveData(ClassBlock, m_alarmClass);
    for (const AlarmSettings::Group group : {AlarmSettings::Mainland, AlarmSettings::HongKong}) {
        // The Hong Kong group's blocks are those of the mainland's, 200 higher.
        const int offset = group == AlarmSettings::HongKong ? HongKongBlocks : 0;
        SysAlarmGroup& system = settings.groups[group];
        RegisterSaveData(RangesBlock + offset, system.ranges);
        RegisterSaveData(ConditionsBlock + offset, system.conditions);
        RegisterSaveData(CustomOnBlock + offset, system.customRangeOn);
        RegisterSaveData(CustomClassBlock + offset, system.customRange);
    }
    RegisterSaveData(SysOnBlock, settings.sysAlarmOn);
    RegisterSaveData(StockOnBlock, settings.stockAlarmOn);
    RegisterSaveData(ConditionOnBlock, settings.conditionAlarmOn);
    RegisterSaveData(SysBellBlock, settings.sysBell);
    RegisterSaveData(StockBellBlock, settings.stockBell);
    RegisterSaveData(ConditionBellBlock, settings.conditionBell);
    RegisterSaveData(HistoryKeepingBlock, m_content.history);
    RegisterSaveData(MarketBlock, settings.sysAlarmMarket);
    RegisterSaveDataStruct(StockAlarmsBlock, m_content.stockAlarms, kMostAlarms, DescribeStockAlarm);
    RegisterSaveDataStruct(ConditionAlarmsBlock, m_content.conditionAlarms, kMostAlarms, DescribeConditionAlarm);
    RegisterSaveData(ShowListBlock, m_content.showAlarmList);
    RegisterSaveData(ShowBarBlock, m_content.showStatusBar);
    RegisterSaveData(BarBlock, m_content.bar);
    RegisterSaveData(ShowPromptBlock, m_content.showRiskPrompt);
    RegisterSaveData(PromptBlock, m_content.riskPrompt);
}

// The describer stores no conditionText, so it is looked up here; when the store does not know the
// formula, the text stays as it was.
void CompleteStoredAlarms(AlarmContent& content)
{
    for (StockAlarmRecord& alarm : content.stockAlarms) {
        // The name shows in the alarm's row and in the text of its alarms: the formula store knows it by its key.
        if (alarm.HasFormula()) {
            if (const auto condition = formula::store::GetCondition(alarm.formula))
                alarm.conditionText = CutText(condition->name, kMostFormulaNameBytes);
        }
    }
    // A formula alarm reports its id as the kind of what it raises, so records stored without an
    // id need one before use.
    GiveMissingIds(content.stockAlarms);
    GiveMissingIds(content.conditionAlarms);
}

bool CPimPLXAlarm::OnOpenVQDocument()
{
    // A failed read leaves before the class is added, so a document that could not be read adds
    // none.
    if (!ReadRegistSaveData())
        return false;
    CompleteStoredAlarms(m_content);
    AddAlarmClass(m_alarmClass, GetFileName());
    return true;
}

}  // namespace tt::quotes::alarms
