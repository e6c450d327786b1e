#pragma once

// The paste dialog: securities recognised in the clipboard text, related securities with sub-titles, or the
// clipboard's lines converted into records of a format.

#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/SelectList.h"
#include "tools/cliprecords/ClipServices.h"
#include "tools/cliprecords/LineConvert.h"

namespace tt::cliprecords {

class CDialog_HisLog : public CVQDialog {
public:
    CDialog_HisLog(ClipRequest request, ClipServices services);
    ~CDialog_HisLog() override;

    /// What "确定" hands back; valid once the dialog ended with it.
    const ClipResult& Result() const { return m_result; }

    CVQSelectList& List() { return m_list; }
    const std::vector<Record>& Records() const { return m_records; }
    const std::vector<RelatedRow>& RelatedRows() const { return m_related; }
    const RecordLayout& Layout() const { return m_layout; }

    /// "设置栏目", "修改" (the text) and "单位调整" of the converting modes.
    void ChooseFieldOrder();
    void EditSourceText();
    void AdjustUnits();
    /// "增加代码", "修改" and "删除" of the related securities.
    void AddRelated();
    void ChangeRelated();
    void DeleteRelated();

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    void DescribeConverting(Form& side);
    void DescribeSecurities(Form& side);
    void DescribeRelated(Form& list, Form& side);

    /// A text that starts with column heads, as the caller's own copy does, is read in their order.
    void FollowHeadLine();
    void Convert();
    void ShowRecords(bool keepChecks);
    void Recognise();
    void ShowRelated(const std::vector<bool>& checks);
    std::vector<bool> Checks() const;
    std::string Translated(std::string_view text) const;
    int Tell(std::string_view text, UINT flags);
    /// The row from `CVQDlg_SetSubTitle`, unless the user cancelled it or it repeats another row's security.
    std::optional<RelatedRow> AskRelated(std::string caption, const RelatedRow& preset, std::ptrdiff_t except);

    ClipRequest m_request;
    ClipServices m_services;
    CVQSelectList m_list;
    LineOptions m_options;
    int m_matchMode = 0;
    int m_showOther = 0;
    int m_linkFlags = 0;

    RecordLayout m_layout;
    FieldOrder m_order;
    std::string m_source;
    std::vector<Record> m_records;
    std::vector<VQStockCode_Packet> m_securities;
    std::vector<RelatedRow> m_related;
    ClipResult m_result;
};

}  // namespace tt::cliprecords
