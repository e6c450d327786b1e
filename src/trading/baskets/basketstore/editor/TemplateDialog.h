#pragma once

// "文本模板": the basket template text, which the user may change before it is imported as the basket's members.

#include "base/Paths.h"
#include "frameworkapi/controls/Dialog.h"

namespace tt::baskets {

/// Where the template text lies under the data root.
Path TextTemplatePath();
/// The template, handed to the writer behind the window thread first when it is missing: a read of it sees the
/// default text at once, also when it cannot be written (which is logged).
Path EnsureTextTemplate();

class CVQDialog_ViewCombTemp : public CVQDialog {
public:
    /// Shows the text of the file; a file that cannot be read shows nothing.
    explicit CVQDialog_ViewCombTemp(const Path& templateFile);

    /// The text as the user left it: "导入该组合" imports this, never the file.
    const std::string& Text() const { return m_text; }

protected:
    void OnInitDialog(Form& form) override;

private:
    std::string m_text;
};

}  // namespace tt::baskets
