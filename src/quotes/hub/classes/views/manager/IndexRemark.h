#pragma once

#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/VQWnd.h"
#include "quotes/hub/classes/views/lists/MemberRows.h"

namespace tt::quotes {

class CPimStockClass;
class CVQWndIndexList;

/// The buttons of the remark pane.
namespace IndexRemarkCommand {
enum : UINT {
    Edit = 32871,
    Copy = 32872,
    Delete = 32873,
};
}

/// "入选说明": the remark that a document keeps for the member under the member list's cursor, as a text, with
/// buttons to edit, delete and copy it.
class CVQWndIndexRemark : public CVQWnd {
public:
    explicit CVQWndIndexRemark(CVQWndIndexList& list);

    /// The member and its document; both null without one.
    void SetRemark(const IndexListRow* row, CPimStockClass* document);
    const std::string& Title() const { return m_title; }
    const std::string& Text() const { return m_text; }
    CVQToolBar& Bar() { return m_bar; }

protected:
    int OnCreate() override;
    void OnSize(CSize size) override;
    void OnDraw(CDC& dc) override;
    bool OnCommand(UINT id, LPARAM argument) override;

private:
    void DeleteRemark();
    void EnableButtons();

    CVQWndIndexList& m_list;
    CVQToolBar m_bar;
    GUID m_document;
    bool m_editable = false;
    std::optional<IndexListRow> m_row;
    std::string m_title;
    std::string m_text;
};

}  // namespace tt::quotes
