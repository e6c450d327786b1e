// The accounts of a relay build: the practice user of the settings may take quotes from the relay with its password,
// at most as many at once as the settings allow. It also tells the quote service that this terminal is a relay, as the
// home page of such a build does.

#include "practice/login/RelayUsers.h"

#include "base/Log.h"
#include "base/Text.h"
#include "frameworkapi/login/PracticeSettings.h"
#include "frameworkapi/net/Digests.h"
#include "info/landingpage/api/StartPage.h"
#include "quotes/hub/api/RelayRegistry.h"

#include <deque>
#include <mutex>
#include <set>

namespace tt::practice {
namespace {

using namespace quotes::registry;

class RelayUsers : public CVQResource {
public:
    RelayUsers()
        : m_handlers{
              startpage::GetMode.Serve([](int* edition, FixedText<64>* markets, FixedText<13>* product) {
                  if (edition)
                      *edition = 0;
                  if (markets)
                      *markets = GetPrivateProfileString_UserDef("Markets", "SZ1;SH1;CF1;");
                  if (product)
                      *product = kApplicationName;
                  return kRelayMode;
              }),
              GetConnectionLimit.Serve([] { return GetPrivateProfileInt_UserDef("RelayConnectionLimit"); }),
              CheckReceiveLogin.Serve([](const ReceiveLogin& login) {
                  const bool known = IsPasswordDigestOf(login.user.user.view(), login.user.passwordDigest.view());
                  if (login.answer && known)
                      login.answer->serverValue = static_cast<std::uint32_t>(login.user.link);
                  if (feed::TimeSeriesLoginAnswer* answer = login.userAnswer) {
                      answer->result = known ? 1 : 0;
                      answer->displayName = login.user.user;
                      answer->connectionText = known ? "练习用户" : "";
                      answer->refusal = known ? "" : "用户名称或密码错误!";
                  }
                  return known ? Accepted : Refused;
              }),
              TakeOnlineStatus.Serve([this](const OnlineStatus& status, std::int64_t link) {
                  const std::scoped_lock lock(m_mutex);
                  m_statuses[link] = status;
                  return static_cast<std::int32_t>(m_statuses.size());
              }),
              // A terminal names its user by the digest of the name, and offers the digest of the password in the
              // field of the user once it is turned away without it.
              VerifyClient.Serve([](const RelayVerification& login) {
                  const PracticeSettings settings = PracticeSettings::Read();
                  const bool known = SameDigest(login.clientField.view(), GetMD5(settings.userName));
                  return known && IsPasswordDigestOf(settings.userName, login.user.view()) ? Accepted : Refused;
              }),
              CompleteVerification.Serve([](RelayVerification*) { return false; }),
              NoteMiniClient.Serve([this](std::string_view clientName, std::string_view user) {
                  LogInfo("中继: 小行情 %s (%s)", clientName, user);
                  const std::scoped_lock lock(m_mutex);
                  m_lastMiniClient = clientName;
              }),
              LastMiniClient.Serve([this] {
                  const std::scoped_lock lock(m_mutex);
                  return m_lastMiniClient;
              }),
              LogOutUser.Serve([](const RelayUserRecord& user) { LogInfo("中继: %s 退出", user.user.view()); }),
              LogOutClient.Serve([](std::string_view user, int) { LogInfo("中继: %s 退出", user); }),
              PostStatusLine.Serve([this](int, std::string_view user, std::string_view line) {
                  LogInfo("中继: %s %s", user, line);
                  const std::scoped_lock lock(m_mutex);
                  if (m_statusLog.size() == kKeptStatusLines)
                      m_statusLog.pop_front();
                  m_statusLog.emplace_back(line);
              }),
              StatusLog.Serve([this] {
                  const std::scoped_lock lock(m_mutex);
                  return std::vector<std::string>(m_statusLog.begin(), m_statusLog.end());
              }),
              TakeKickText.Serve([this](std::string_view user) { return TakeKick(user); }),
              TakeClientCounters.Serve([this](const ClientCounters& counters) {
                  const std::scoped_lock lock(m_mutex);
                  m_counters[counters.user.str()] = counters;
              }),
              TakeClientNote.Serve([this](std::string_view user, int, ByteView note) {
                  const std::scoped_lock lock(m_mutex);
                  m_notes[std::string(user)] = std::string(note.begin(), note.end());
              }),
              LastClientCounters.Serve([this](std::string_view user) {
                  const std::scoped_lock lock(m_mutex);
                  const auto found = m_counters.find(user);
                  return found == m_counters.end() ? ClientCounters{} : found->second;
              }),
              LastClientNote.Serve([this](std::string_view user) {
                  const std::scoped_lock lock(m_mutex);
                  const auto found = m_notes.find(user);
                  return found == m_notes.end() ? std::string() : found->second;
              }),
              KickRelayUser.Serve([this](std::string_view user, std::string_view text) {
                  const std::scoped_lock lock(m_mutex);
                  m_kicks[std::string(user)] = text;
              }),
          }
    {
    }

    CommandValue ResourceData(const ResourceCommand& command) override
    {
        const auto handler = m_handlers.find(command.id);
        return handler == m_handlers.end() ? CommandValue() : handler->second(command);
    }

private:
    /// Whether the digest is of the password of the user. Only the user of the settings has a password that a digest
    /// can be checked against: those who registered with the practice login keep only a salted hash of theirs.
    static bool IsPasswordDigestOf(std::string_view user, std::string_view digest)
    {
        const PracticeSettings settings = PracticeSettings::Read();
        return !user.empty() && user == settings.userName && SameDigest(digest, GetMD5(settings.password));
    }

    /// Whether an offered digest is the expected one, in hexadecimal of either case.
    static bool SameDigest(std::string_view offered, std::string_view expected)
    {
        return tt::SameDigest(ToLower(offered), ToLower(expected));
    }

    std::string TakeKick(std::string_view user)
    {
        const std::scoped_lock lock(m_mutex);
        const auto kick = user.empty() ? m_kicks.end() : m_kicks.find(user);
        if (kick == m_kicks.end())
            return {};
        std::string text = std::move(kick->second);
        m_kicks.erase(kick);
        return text;
    }

    const std::map<std::uint32_t, CommandHandler> m_handlers;
    std::mutex m_mutex;
    std::map<std::string, std::string, std::less<>> m_kicks;
    std::map<std::string, ClientCounters, std::less<>> m_counters;
    std::map<std::string, std::string, std::less<>> m_notes;
    std::string m_lastMiniClient;
    std::map<std::int64_t, OnlineStatus> m_statuses;  ///< the last of each downstream relay
    /// As a home page's status list, which shows the newest lines.
    static constexpr std::size_t kKeptStatusLines = 200;
    std::deque<std::string> m_statusLog;
};

}  // namespace

ResourceRegistration RelayUsersRegistration()
{
    return {4600, std::string(startpage::kResource), "中继用户", RuntimeClassOf<RelayUsers>()};
}

}  // namespace tt::practice
