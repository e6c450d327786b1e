#include "trading/baskets/basketstore/editor/TemplateDialog.h"

#include "base/Files.h"
#include "base/Text.h"
#include "frameworkapi/framework/Environment.h"
#include "trading/core/api/DeskSaves.h"

namespace tt::baskets {
namespace {

constexpr CSize kTextSize{520, 360};

/// What a fresh installation finds: the line format, and two members.
constexpr std::string_view kDefaultTemplate =
    "//组合模板：每行一个成份股，依次为 代码[.市场] 数量 方向(b买入,s卖出)，以空格分隔\r\n"
    "//以//开头的行不导入\r\n"
    "600000.sh 1000 b\r\n"
    "000001.sz 2000 b\r\n";

}  // namespace

Path TextTemplatePath()
{
    return DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_DIR) + "\\StrategyTemp\\temp_combmgr.txt");
}

Path EnsureTextTemplate()
{
    const Path path = TextTemplatePath();
    if (!FileExists(path))
        trading::SaveDeskFile(path, Bytes(kDefaultTemplate.begin(), kDefaultTemplate.end()));
    return path;
}

CVQDialog_ViewCombTemp::CVQDialog_ViewCombTemp(const Path& templateFile) : CVQDialog("组合模板.txt")
{
    if (const auto bytes = ReadFile(templateFile)) {
        const std::string text(bytes->begin(), bytes->end());
        // Files written by hand here end their lines in LF alone; the box shows CR LF.
        m_text = ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\n", "\r\n");
    }
}

void CVQDialog_ViewCombTemp::OnInitDialog(Form& form)
{
    SetButtons("导入该组合", "关闭");
    form.Row().TextBox(&m_text, kTextSize).TabsInText().Focus();
}

}  // namespace tt::baskets
