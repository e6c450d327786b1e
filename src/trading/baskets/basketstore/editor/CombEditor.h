#pragma once

// "新建组合" and "修改组合": the dialog in which the user names a basket, chooses its kind, fills its members by hand
// or from a file, and saves it into the user store.

#include "frameworkapi/controls/Dialog.h"
#include "trading/baskets/basketstore/editor/MemberList.h"
#include "trading/baskets/basketstore/editor/SourceMenus.h"
#include "trading/baskets/basketstore/model/CombStore.h"

namespace tt::baskets {

class CVQDialog_CreateComb : public CVQDialog {
public:
    /// A new basket for the store.
    explicit CVQDialog_CreateComb(CombStore& target, SecurityLookup lookup = LookUpSecurity);
    /// A stored basket to change; its kind stays.
    CVQDialog_CreateComb(CombStore& target, Basket stored, SecurityLookup lookup = LookUpSecurity);
    ~CVQDialog_CreateComb() override;

    CombDraft& Draft() { return m_draft; }
    CVQList_CreateComb& Members() { return *m_members; }
    bool IsModifying() const { return m_modifying; }

    /// "文件导入" of a chosen file.
    void ImportFromFile(const Path& path);
    /// "文本模板": the template text, as the user changes it in its dialog.
    void ImportTextTemplate();
    /// Takes the rows of a class, an ETF or an account, as `TakeImport` does.
    void ImportFrom(const std::optional<SourceImport>& source);
    /// Takes an import's rows, asking first what to do with members already there; false when nothing changed.
    bool TakeImport(const ImportResult& imported, std::string_view name = {});
    /// "确认": stores the basket and closes; false, with the reason shown, when it cannot be stored.
    bool Save();

    std::string SummaryLine() const;
    std::string DateLine() const;

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;
    void OnEnter() override {}
    void OnShowWindow(bool shown) override;
    void OnTimer(UINT id) override;

private:
    void ChooseFileToImport();
    /// Shows what an import has to tell: a format problem, the codes not found.
    void ReportImport(const ImportResult& imported);
    void NameEdited();
    void KindChosen();
    void ShowDraft();

    CombStore& m_target;
    SecurityLookup m_lookup;
    CombDraft m_draft;
    bool m_modifying = false;
    std::string m_name;
    int m_kind = COMB_KIND_QUANTITY;
    int m_lastEtf = 0;
    int m_lastAccount = 0;
    OwnedWnd<CVQList_CreateComb> m_members;
};

}  // namespace tt::baskets
