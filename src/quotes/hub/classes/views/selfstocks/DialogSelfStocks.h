#pragma once

#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "quotes/hub/classes/views/lists/IndexList.h"

namespace tt::quotes {

/// "自选品种管理器": the user's lists on the left, the members of the chosen one on the right, and the remark of the
/// member under the cursor below. Given a quote, it adds that security to the list that the user ends on.
class CDialog_SelfStocks : public CVQDialog {
public:
    /// Starts on `current` when it names a class; `quote` may be null.
    CDialog_SelfStocks(const ClassType* current, const stock_hq* quote);
    ~CDialog_SelfStocks() override;

    /// The list that the user ended on, after "确定"; nothing when the tree showed none.
    const std::optional<ClassType>& Chosen() const { return m_chosen; }

    /// Shows a member's remark; both are null without one.
    void SetRemark(const IndexListRow* row, CPimStockClass* document);

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;
    bool OnCancel() override;
    void OnDestroy() override;

private:
    void OnTreeChanged();
    const ClassType* ShownClass() const;
    CPimStockClass* ShownDocument() const;
    std::int32_t ShownKind() const;
    std::int32_t SelectedKind() const;

    void NewDocument();
    void RenameDocument();
    void DeleteDocument();
    void MoveDocument(int step);
    void ClearMembers();
    void MoveMember(int step);
    void ClearRemark();

    CTreeCtrl m_tree;
    CVQWndIndexList m_list;
    std::optional<ClassType> m_preset;
    std::optional<ClassType> m_chosen;
    std::optional<VQSTOCKCODETABLE_SAVE> m_adding;
    std::string m_addingTitle;
    std::vector<CVQDocument*> m_startingOrder;
    bool m_orderChanged = false;

    std::string m_className;
    std::string m_remarkTitle;
    std::string m_remarkText;
    CPimStockClass* m_remarkDocument = nullptr;
    IndexListRow m_remarkRow;
    bool m_hasRemarkRow = false;
};

}  // namespace tt::quotes
