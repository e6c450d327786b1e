#pragma once

// The dialogs that the paste dialog opens: "单位调整", "调整数据" and "设置子标题".

#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/ui/Application.h"
#include "tools/cliprecords/RecordFormat.h"
#include "tools/cliprecords/RelatedRows.h"

namespace tt::cliprecords {

/// "单位调整": a value added to or multiplied with one field of every record.
class CDialog_ModiDataDec : public CVQDialog {
public:
    CDialog_ModiDataDec(const RecordLayout& layout, int languageGroup);

    int field = -1;  ///< the chosen field, -1 before a choice
    double value = 0;
    int multiply = 0;  ///< "乘除式" rather than "加减式"

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    const RecordLayout& m_layout;
    CComboBox* m_fields = nullptr;
};

/// "调整数据": the text to convert, to be edited before it is converted again.
class CVQDialog_ModiClipRec : public CVQDialog {
public:
    CVQDialog_ModiClipRec(std::string text, int languageGroup);

    std::string text;

protected:
    void OnInitDialog(Form& form) override;
};

/// "设置子标题": one related security, its code from the code box and a sub-title.
class CVQDlg_SetSubTitle : public CVQDialog {
public:
    /// `row` presets the code, market, label and sub-title; the market is "SZ" until a security is chosen. An empty
    /// caption is "设置子标题".
    CVQDlg_SetSubTitle(std::string caption, const RelatedRow& row, NameLookup nameOf, int languageGroup);
    ~CVQDlg_SetSubTitle() override;

    /// After "确定".
    const RelatedRow& Row() const { return m_row; }

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;
    /// Enter in the code box, or a security dropped on it.
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;

private:
    /// Takes the security that the code box offers, and goes on to the sub-title from the box.
    void TakeChosenSecurity();
    bool CodeBoxHasFocus() const;

    RelatedRow m_row;
    NameLookup m_nameOf;
    std::string m_code;
    std::string m_marketLabel;
    std::string m_subTitle;
    OwnedWnd<CWnd> m_codeBox;
    CWnd* m_subTitleBox = nullptr;
    Timer m_refocus;
};

}  // namespace tt::cliprecords
