#pragma once

#include "frameworkapi/controls/Dialog.h"
#include "quotes/hub/classes/model/ClassSettings.h"

namespace tt {
class CMenu;
}

namespace tt::quotes {

/// "板块分析后台设置": when the block analysis indexes are worked out by themselves, and the live own indexes.
class CDialog_SetMyIndexProcessor : public CVQDialog {
public:
    CDialog_SetMyIndexProcessor();

    /// After "确定".
    const ClassSettings& Settings() const { return m_settings; }

protected:
    void OnInitDialog(Form& form) override;

private:
    ClassSettings m_settings;
};

/// Appends the user's block analysis documents and the commands on them.
void CreateMyIndexSetMenu(CMenu& menu);
/// Carries out an item of that menu; false for another id.
bool RunOwnIndexCommand(std::uint32_t id);

}  // namespace tt::quotes
