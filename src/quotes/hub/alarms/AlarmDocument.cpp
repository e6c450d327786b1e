#include "quotes/hub/alarms/AlarmDocument.h"

#include "quotes/hub/alarms/AlarmDialogs.h"

#include "base/Format.h"
#include "frameworkapi/controls/PropertyGrid.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/ClassLists.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Codes.h"

namespace tt::quotes::alarms {
namespace {

/// Adds the alarm that the user describes in its dialog, with the smallest free id of its kind; null when cancelled.
template <class Dialog, class Alarm>
Alarm* AddFromDialog(CWnd* owner, std::vector<Alarm>& alarms, std::int32_t firstId)
{
    Dialog dialog;
    if (dialog.DoModal(owner) != IDOK)
        return nullptr;
    Alarm alarm = dialog.Record();
    alarm.id = NextAlarmId(alarms, firstId);
    return &alarms.emplace_back(std::move(alarm));
}

/// Changes an alarm as the user changes it in its dialog; false when cancelled or when the alarm is gone.
template <class Dialog, class Alarm>
bool ChangeInDialog(CWnd* owner, std::vector<Alarm>& alarms, std::size_t index)
{
    if (index >= alarms.size())
        return false;
    Dialog dialog;
    dialog.SetRecord(alarms[index]);
    if (dialog.DoModal(owner) != IDOK || index >= alarms.size())
        return false;
    alarms[index] = dialog.Record();
    return true;
}

std::string DeletionQuestion(const StockAlarmRecord& alarm)
{
    const StockAlarmSettings& set = alarm.settings;
    const auto found = SearchCode(set.code.view(), set.market.view());
    return Format("确信删除个股报警“%s %s”吗？", set.code.str(), found ? found->name.str() : std::string());
}

std::string DeletionQuestion(const AlarmConditionRecord& alarm)
{
    return Format("确信删除条件报警“%s”吗？", alarm.name);
}

/// Deletes an alarm once the user says yes to the question that names it.
template <class Alarm>
bool DeleteConfirmed(CWnd* owner, std::vector<Alarm>& alarms, std::size_t index, std::string (*question)(const Alarm&))
{
    if (index >= alarms.size())
        return false;
    if (VQMessageBox(owner, question(alarms[index]), "删除", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    alarms.erase(alarms.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

}  // namespace

bool CPimPLXAlarm::OnNewVQDocument(CWnd* parent)
{
    // The user confirms the defaults, or changes them, before the document exists; cancelling makes none.
    m_editing = m_content;
    PropertyGrid grid;
    m_creationGrid = &grid;
    CVQPropertySheet sheet("创建动态报警 - " + GetFileName(), CVQPropertySheet::Mode::Tabs, {760, 480});
    sheet.AddPage(grid, std::string(kAlarmDocuments));
    sheet.onPagesCreated = [&] { grid.SetSource(EditingSource()); };
    sheet.onApply = [this] { SetContent(m_editing); };
    const bool confirmed = sheet.DoModal(parent) == IDOK;
    grid.SetSource({});
    m_creationGrid = nullptr;
    if (!confirmed)
        return false;
    AddAlarmClass(m_alarmClass, GetFileName());
    return true;
}

void CPimPLXAlarm::OnCloseVQDocument()
{
    DropPropertyWindow(this);
    DeleteAlarmClass(m_alarmClass);
}

CVQViewSysAlarm* CPimPLXAlarm::AlarmView() const
{
    return dynamic_cast<CVQViewSysAlarm*>(GetView());
}

void CPimPLXAlarm::SetContent(AlarmContent content)
{
    // Only a change of "显示报警列表" shows or hides the view: the user may have closed it since.
    const bool listShownChanged = content.showAlarmList != m_content.showAlarmList;
    m_content = std::move(content);
    if (CVQViewSysAlarm* view = AlarmView()) {
        view->TakeContent(m_content);
        if (listShownChanged)
            ShowVQView(*view, m_content.showAlarmList != 0);
    }
    Changed();
}

void CPimPLXAlarm::Changed()
{
    SetModifiedFlag();
    // Written at once, behind the window: the user's alarms are changed a few times a day, and a program that is
    // ended before the quit must not take them with it. A document that has no file yet gets one from its framework.
    if (!GetFullFileName().empty())
        SaveVQDocumentBehind();
}

void CPimPLXAlarm::KeepShown(std::uint8_t AlarmContent::*shown, bool show)
{
    // Only kept: the alarms' tests go on as they were, with their latches.
    if (std::exchange(m_content.*shown, show) != show)
        Changed();
}

void CPimPLXAlarm::TakeEdits()
{
    SetContent(m_editing);
    if (m_creationGrid)
        m_creationGrid->Rebuild();
    else
        UpdatePropertyWindow(this);
}

AlarmPageActions CPimPLXAlarm::EditingActions()
{
    AlarmPageActions actions;
    CWnd* owner = m_creationGrid ? m_creationGrid : GetPropertyWindowGrid();
    actions.addStock = [this, owner] {
        if (AddFromDialog<CDialog_SetSpeAlarm>(owner, m_editing.stockAlarms, AlarmKind::FirstStockAlarmId))
            TakeEdits();
    };
    actions.changeStock = [this, owner](std::size_t index) {
        if (ChangeInDialog<CDialog_SetSpeAlarm>(owner, m_editing.stockAlarms, index))
            TakeEdits();
    };
    actions.deleteStock = [this, owner](std::size_t index) {
        if (DeleteConfirmed(owner, m_editing.stockAlarms, index, DeletionQuestion))
            TakeEdits();
    };
    actions.rebuild = [this] { TakeEdits(); };
    actions.chooseOwnRange = [this] {
        SysAlarmGroup& group = m_editing.settings.System();
        if (const auto chosen = SelectClassTypeDialog(&group.customRange, "选择报警范围", 0)) {
            group.customRange = *chosen;
            group.customRangeOn = true;
            TakeEdits();
        }
    };
    actions.addCondition = [this, owner] {
        if (AlarmConditionRecord* alarm = AddFromDialog<CDialog_SetProgramAlarm>(owner, m_editing.conditionAlarms,
                                                                                 AlarmKind::FirstConditionAlarmId)) {
            alarm->enabled = 1;
            TakeEdits();
        }
    };
    actions.changeCondition = [this, owner](std::size_t index) {
        if (ChangeInDialog<CDialog_SetProgramAlarm>(owner, m_editing.conditionAlarms, index))
            TakeEdits();
    };
    actions.deleteCondition = [this, owner](std::size_t index) {
        if (DeleteConfirmed(owner, m_editing.conditionAlarms, index, DeletionQuestion))
            TakeEdits();
    };
    return actions;
}

CommandValue CPimPLXAlarm::GetVQDocumentData(int kind, CommandValue type, CommandValue)
{
    if (kind != kGetDocumentClass || !type)
        return false;
    *type.As<VQTradeData_StockClassType*>() = m_alarmClass;
    return true;
}

bool CPimPLXAlarm::OnProperty()
{
    m_editing = m_content;
    return ShowPropertyWindow(EditingSource());
}

PropertySource CPimPLXAlarm::EditingSource()
{
    return {.key = this,
            .build =
                [this](PropertyPages& pages) {
                    BuildAlarmPages(pages, m_editing, EditingActions());
                    return true;
                },
            .changed = [this](const PropertyChange&) { SetContent(m_editing); }};
}

}  // namespace tt::quotes::alarms
