#include "launcher/loginclient/api/ExitDialogs.h"

#include "base/Format.h"
#include "base/Paths.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/Language.h"

namespace tt::login {
namespace {

constexpr UINT kCountdownTimer = 1000;
constexpr int kCountdownFrom = 10;
constexpr int kLogoutLanguageKey = 1;

struct RunningTexts {
    std::string caption, program, path, seconds, exit;
};

RunningTexts TextsOfLanguage()
{
    if (GetVFCLanguageCode() == kSimplifiedChinese)
        return {"错误", "程序: %s 已经运行!", "路径: %s", "%d秒", "退出"};
    return {"Error", "%s is running!", "Path: %s", "%ds.", "E&xit"};
}

}  // namespace

CDialog_Exit::CDialog_Exit() : CVQDialog(TextsOfLanguage().caption)
{
    SetButtons({}, TextsOfLanguage().exit);
}

void CDialog_Exit::SetProgramName(std::string_view program, std::string_view path)
{
    m_program = program;
    m_path = path;
}

void CDialog_Exit::OnInitDialog(Form& form)
{
    const RunningTexts texts = TextsOfLanguage();
    form.Row().Picture(StockIcon::Warning).Label(Format(texts.program, m_program));
    form.Row().Label(Format(texts.path, m_path));
    form.Row()
        .Stretch()
        .Label([this, texts] { return m_ticks > 0 ? Format(texts.seconds, kCountdownFrom + 1 - m_ticks) : ""; })
        .Width(40);
    m_ticks = 0;
    SetTimer(kCountdownTimer, 1000);
}

void CDialog_Exit::OnTimer(UINT id)
{
    if (id != kCountdownTimer)
        return;
    if (m_ticks++ > kCountdownFrom)
        EndDialog(IDOK);
    else
        UpdateData();
}

CDialog_VQKrvLogout::CDialog_VQKrvLogout() : CVQDialog("退出")
{
    RegisterLanguageKeyID(kLogoutLanguageKey);
}

void CDialog_VQKrvLogout::OnInitDialog(Form& form)
{
    form.Row().Picture(StockIcon::Information).Label("确信要退出程序吗？");
    form.Separator();
    form.Row("用户位置: ").Label(PathText(DataPath(GetUserDocumentPath())));
    form.Row("用户名称: ").Label(GetCurrentUser().nickName);
}

}  // namespace tt::login
