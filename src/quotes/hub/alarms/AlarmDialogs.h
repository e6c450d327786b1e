#pragma once

// The dialogs in which the user sets one alarm: a stock alarm, a condition alarm, and a formula condition's period.

#include "charts/analysis/api/StockCodeEdit.h"
#include "formula/api/IndicatorDefinition.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/SelectList.h"
#include "quotes/hub/alarms/AlarmRecords.h"

namespace tt::quotes::alarms {

/// A formula condition's period as the condition list shows it: "日线", "3日线", "*日线" for a fixed one.
std::string PeriodText(int period, int count);
/// The name of a class; empty for none or an unknown one.
std::string ClassName(const VQTradeData_StockClassType& type);
/// A price typed in the stock alarm dialog, x 10000: "12.5" is 125000, "12.34565" 123456.
std::int32_t PriceFromText(std::string_view text);
/// And as the dialog shows it: "12.5000".
std::string PriceToText(std::int32_t price);
/// The parameters of a chosen formula, in the form that the alarms keep them.
FormulaParamBlock ParamBlockOf(const formula::analysis_LineProperty& definition);

/// "选择周期": the period of one formula condition.
class CDialog_SetAlaramParam : public CVQDialog {
public:
    CDialog_SetAlaramParam();

    void SetPeriod(int period, int count);
    int Period() const { return m_period; }
    int PeriodCount() const { return m_count; }

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    /// The count edit of a multiple period.
    std::string* CountOf(int period);

    int m_period = 6;
    int m_count = 3;
    std::string m_minutes = "120", m_days = "3", m_weeks = "3", m_months = "3";
};

/// A list of rows with check boxes, which the condition dialog keeps for its markets, ranges and conditions.
struct CheckedRow {
    std::string text;
    std::string detail;  ///< a second column, or a hidden one
    bool checked = true;
};
class CheckedRowList : public CVQSelectList {
public:
    CheckedRowList(std::string caption, int width, std::string detailCaption = {}, int detailWidth = 0);

    std::vector<CheckedRow> rows;
    /// Shows `rows` again, keeping the cursor where it was.
    void Refresh();
    /// The record under the cursor, or -1.
    int Selected() const;

protected:
    int OnCreate() override;
    void OnCheckChanged(int record) override;

private:
    std::vector<ListColumn<CheckedRow>> m_columns;
};

/// "设置条件报警": one condition alarm with its markets, classes, formulas and control.
class CDialog_SetProgramAlarm : public CVQDialog {
public:
    CDialog_SetProgramAlarm();
    ~CDialog_SetProgramAlarm() override;

    /// Edits an existing alarm in place of a new one.
    void SetRecord(const AlarmConditionRecord& record);
    const AlarmConditionRecord& Record() const { return m_record; }

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    void FillLists();
    void AddRange();
    void DeleteRange();
    void ChangeRange();
    void AddCondition();
    void DeleteCondition();
    void ChangeCondition();
    void SetConditionPeriod();
    void ChooseTarget();
    void ShowCondition(std::size_t row);
    /// Where the chosen condition's formula fails, or the first one that does; empty when none.
    std::string ConditionFault() const;

    AlarmConditionRecord m_record;
    bool m_editing = false;
    std::vector<std::string> m_marketTexts;           ///< by market row
    std::vector<ConditionFormulaEntry> m_conditions;  ///< by condition row
    std::vector<std::string> m_conditionFaults;       ///< by condition row: empty while its formula compiles
    std::string m_targetName;
    OwnedWnd<CheckedRowList> m_markets, m_ranges, m_formulas;
};

/// "个股报警设置": one stock alarm's security, standard conditions and formula condition.
class CDialog_SetSpeAlarm : public CVQDialog {
public:
    CDialog_SetSpeAlarm();
    ~CDialog_SetSpeAlarm() override;

    /// Edits an existing alarm in place of a new one.
    void SetRecord(const StockAlarmRecord& record);
    const StockAlarmRecord& Record() const { return m_record; }

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;
    bool PreTranslateMessage(MSG& message) override;
    /// Enter in the code box, or a security dropped on it.
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;

private:
    void CreateCodeEdit();
    /// Tab on "取消", Shift+Tab on the first condition and Up on "标准报警条件" go back to the code box.
    bool GoesBackToCode(const MSG& message) const;
    /// Takes the security of the code edit, and shows its name and latest price.
    void TakeCode();
    void ShowSecurity();
    void ChooseFormula();
    void ChooseTarget();

    StockAlarmRecord m_record;
    bool m_isNew = true;
    std::string m_security;  ///< its name and latest price
    std::string m_upPrice, m_downPrice, m_formulaName, m_targetName;
    int m_riseWindow = 0, m_fallWindow = 0;  ///< indexes into the drop lists
    OwnedWnd<CWnd> m_code;
    charts::StockCodeEdit* m_suggesting = nullptr;
};

}  // namespace tt::quotes::alarms
