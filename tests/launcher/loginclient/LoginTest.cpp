#include "base/Files.h"
#include "base/IniFile.h"
#include "common/SaveDataFile.h"
#include "frameworkapi/controls/Dialog.h"
#include "launcher/loginclient/api/ExitDialogs.h"
#include "launcher/loginclient/api/KrvClientFrame.h"
#include "support/saves/SlowSyncs.h"
#include "support/terminal/LiveTerminal.h"

#include <gmock/gmock.h>

namespace tt::login {
namespace {

using Client = CVQKrvClientFrame;
using testing::HasSubstr;

/// A service that answers as the test tells it.
struct ScriptedService : CVQResource {
    CommandValue ResourceData(const ResourceCommand& command) override
    {
        const auto serve = [this](HWND receiver, krv::ResultFlags& flags, tagKrvLogin& request) {
            seenName = request.userName;
            request.password = "recovered";
            flags.connectionBroken = result < 0;
            SendMessage(receiver, WM_KRV_RESPONSE, reinterpret_cast<WPARAM>(&response));
            return result;
        };
        return krv::Login.Serve(serve).second(command);
    }

    int result = 1;
    CResponse response{true, {}, CKrvNode().SetValue("User/NodeID", "N01").SetValue("User/UserID", "42")};
    std::string seenName;
};

class Login : public test::UiTest {
protected:
    ~Login() override { ReleaseResources(); }

    static ScriptedService& Script()
    {
        return static_cast<ScriptedService&>(
            *RegistVQExtResource({1, "VQKrvClient", {}, RuntimeClassOf<ScriptedService>()}));
    }

    int LogIn(std::string name, std::string password = "secret")
    {
        m_user = {std::move(name), std::move(password)};
        return Client::Login(m_user, {}, m_outcome);
    }

    void Fill(CWnd& dialog, std::string_view caption, std::string_view text)
    {
        static_cast<CVQDialog&>(dialog).FindControl(caption)->SetFocus();
        Type(text);
    }

    UserEntry m_user;
    LoginOutcome m_outcome;
};

TEST_F(Login, TellsEachWayOfFailingApart)
{
    EXPECT_EQ(LogIn("anna"), Client::NoClient);
    ScriptedService& service = Script();
    for (const char* name : {"", "a.b", "..\\x", "sixteen-letters!"})
        EXPECT_EQ(LogIn(name), Client::BadUserName) << name;
    EXPECT_EQ(LogIn("anna", std::string(32, 'x')), Client::BadUserName);

    EXPECT_EQ(LogIn("anna"), Client::LoggedIn);
    EXPECT_EQ(m_outcome.documentKey, "krv:N01\\42");

    service.response.node.SetValue("User/UserID", "..\\..");
    EXPECT_EQ(LogIn("anna"), Client::Refused);
    service.response = {false, "已停用"};
    EXPECT_EQ(LogIn("anna"), Client::Refused);
    EXPECT_EQ(m_outcome.error, "登陆用户认证服务器失败!\n\n已停用");
    service.result = -5;
    EXPECT_EQ(LogIn("anna"), Client::ConnectionBroken);
}

TEST_F(Login, PrefixesAllNamesButAccountNumbers)
{
    ASSERT_TRUE(
        IniFile::Update(DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_INI)), "TradeTerm", "UserNamePrefix", "zx"));
    const ScriptedService& service = Script();
    for (const auto& [typed, sent] :
         {std::pair{"anna", "zx.anna"}, {"123456789abc", "zx.123456789abc"}, {"1234567890ab", "1234567890ab"}}) {
        LogIn(typed);
        EXPECT_EQ(service.seenName, sent);
    }
    m_user = {"anna"};
    EXPECT_EQ(Client::GetLostPassword(m_user, {}), 1);
    EXPECT_EQ(m_user.password, "recovered");
}

TEST_F(Login, OfflineNeedsTheLastPasswordWhichIsNotStored)
{
    m_user = {"anna"};
    EXPECT_EQ(Client::Offline(m_user), std::nullopt);
    Script();
    LogIn("anna");
    m_user = {"anna", "wrong"};
    EXPECT_EQ(Client::Offline(m_user), std::nullopt);
    m_user = {"anna", "secret"};
    EXPECT_EQ(Client::Offline(m_user), "krv:N01\\42");
    const auto list = ReadFile(DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_DIR) + "\\Users.ini"));
    EXPECT_THAT(std::string(TextOf(*list)), testing::Not(HasSubstr("secret")));
}

TEST_F(Login, ThePracticeServiceChecksPasswordsAndRevealsNone)
{
    const test::LiveTerminal terminal(*this, {.quoteServer = "10.1.2.3:8003"});
    EXPECT_EQ(LogIn("practice", "guess"), Client::Refused);
    EXPECT_EQ(LogIn("stranger", ""), Client::Refused);
    m_user = {"practice"};
    EXPECT_LT(Client::GetLostPassword(m_user, {}), 0);
    EXPECT_EQ(m_user.password, "");

    ASSERT_EQ(LogIn("practice", "practice"), Client::LoggedIn);
    EXPECT_EQ(m_outcome.answer.GetValue("MarketServers/MarketServer/IP"), "10.1.2.3");
    EXPECT_FALSE(Client::GetServiveResource(m_user));
    SetApplicationString(APPSTRING_APP_ID, "123456789012");
    EXPECT_EQ(Client::GetServiveResource(m_user)->GetInt("Services/Service/Port"), 8003);
    SetApplicationString(APPSTRING_APP_ID, {});
}

TEST_F(Login, RegistersALocalUserWithItsOldFiles)
{
    ASSERT_TRUE(SaveDataFile().Save(DataPath("用户档案\\李四\\lists\\a.set")));
    // The user's list and the old files are written behind the dialog, however slow the disk's syncs are.
    test::SlowSyncs syncs;
    AnswerModal([this](CWnd& dialog) {
        Fill(dialog, "用户名称:", "李四");
        Fill(dialog, "用户密码:", "one");
        ClickText(dialog, "确定");
        Fill(dialog, "验证一次:", "one");
        ClickText(dialog, "确定");
    });
    ASSERT_TRUE(Client::Regist(m_user, m_outcome));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "密码设置错误!");
    EXPECT_TRUE(FileExists(DataPath(m_user.dataFolder + "\\李四\\lists\\a.set")));
    EXPECT_TRUE(FindUserEntry("李四"));
    EXPECT_EQ(syncs.onWatchedThread, 0);

    EXPECT_FALSE(*Client::CreateLocalUser(m_user));
    for (UserEntry intruder : {UserEntry{"李四", "two"}, UserEntry{"..\\x"}})
        EXPECT_FALSE(Client::CreateLocalUser(intruder)) << intruder.userName;
}

TEST_F(Login, APreparedLoginChecksAndNotesPasswordsAsAnyOther)
{
    const auto storedHash = [] {
        return IniFile::LoadOrEmpty(DataPath("system\\Users.ini")).GetText("李四", "PasswordHash");
    };
    UserEntry local{"李四", "one"};
    PrepareLogin(local);
    ASSERT_TRUE(*Client::CreateLocalUser(local));
    for (const auto& [password, admitted] : {std::pair{"one", true}, {"two", false}, {"one", true}}) {
        UserEntry user{"李四", password};
        const std::string before = storedHash();
        PrepareLogin(user);
        EXPECT_EQ(static_cast<bool>(Client::CreateLocalUser(user)), admitted) << password;
        EXPECT_TRUE(IsRememberedPassword("李四", "one"));
        EXPECT_FALSE(IsRememberedPassword("李四", "two"));
        // Each login notes the password with a salt of its own.
        EXPECT_EQ(storedHash() != before, admitted) << password;
    }
    // A user of the service has no hash here to check against, but is noted as well.
    const UserEntry member{"王五", "three"};
    PrepareLogin(member);
    SetVQFrameStatusSave(member);
    EXPECT_TRUE(IsRememberedPassword("王五", "three"));
}

TEST_F(Login, TheRunningNoticeCountsDownAndCloses)
{
    CDialog_Exit notice;
    AnswerModal([this](CWnd& dialog) {
        StepTimers(1000);
        EXPECT_TRUE(Shows(dialog, "10秒"));
        StepTimers(11000);
    });
    EXPECT_EQ(notice.DoModal(), IDOK);
}

}  // namespace
}  // namespace tt::login
