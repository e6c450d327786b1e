#pragma once

// The files that the browser asks the server for, and how often it asks for one.

#include "frameworkapi/ui/Types.h"
#include "quotes/hub/api/Requests.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tt::profile {

/// Asks for each file at most once in five minutes: a server without the file is not asked again and again.
class RequestThrottle {
public:
    static constexpr std::int64_t kPeriod = 5 * 60 * 1000;
    /// A file is remembered until its five minutes have passed, however many others are asked for meanwhile: showing a
    /// section asks for every file of the security, more than a short list of the latest would hold.
    bool IsDue(std::string_view name, std::int64_t now);
    /// A request that could not go out, for want of a connection, is due again at once.
    void Forget(std::string_view name)
    {
        std::erase_if(m_asked, [&](const Asked& each) { return each.name == name; });
    }
    /// Every file is due again: the user asks for the newest of all.
    void ForgetAll() { m_asked.clear(); }

private:
    struct Asked {
        std::string name;
        std::int64_t at = 0;
    };
    std::deque<Asked> m_asked;
};

/// What a request of the view is for: the files of the shown security, the day bars, the class file and the fund
/// files. An answer is matched to the first kind, in this order, whose request it is.
enum class FileKind {
    Text,
    TextIndex,
    Holders,
    Reports,
    Dividends,
    Profile,
    Funds,
    DayBars,
    Source,
    SourceText,
    InfoList,
    LinkList,
    InfoText,
    Documents,
    InfoClasses,
    FundProfiles,
    FundCompanies,
    FundCategories,
    FundTable,
    FundValues,
    FundPortfolio,
};
inline constexpr std::size_t kFileKinds = static_cast<std::size_t>(FileKind::FundPortfolio) + 1;

/// The view's requests, one of each kind, and what their answers said: the files asked for, those that could not be
/// asked for for want of a connection, and those that the server does not have, so that a text that is not there says
/// so once the server has answered rather than wait for ever.
class FileRequestTracker {
public:
    FileRequestTracker() { m_requests.fill(quotes::kNoRequest); }

    /// Asks for a file when it is due, for `window`; `whole` asks for all of it, whatever copy is at hand.
    void Ask(HWND window, FileKind kind, const std::string& stored, bool whole = false);
    /// The request of a kind, for one that is not a file: the day bars.
    quotes::RequestId& Request(FileKind kind) { return m_requests[static_cast<std::size_t>(kind)]; }
    bool IsAsked(FileKind kind) const { return m_requests[static_cast<std::size_t>(kind)] != quotes::kNoRequest; }
    /// Whether a key, a file's or another request's, is due by the throttle; `Forget` makes it due again.
    bool IsDue(std::string_view key);
    void Forget(std::string_view key) { m_throttle.Forget(key); }
    /// Takes the server's answer to a request, with the file's data or without, and releases it: the kind it was for,
    /// if any. An answer without data says by the file's size whether the server has it: the copy at hand is current.
    std::optional<FileKind> TakeAnswer(const quotes::AnswerNotice& answer, bool withData);
    bool NotOnServer(std::string_view stored) const { return m_notOnServer.contains(stored); }
    bool Unsent(std::string_view stored) const { return m_unsent.contains(stored); }
    /// The file is asked for again at its next request, whatever the server said of it.
    void AskAgain(std::string_view stored);
    /// Every file is.
    void AskAllAgain();
    /// The view closes: the requests of the shown security's files, the classes and the fund files are released.
    void ReleaseOnClose();

private:
    RequestThrottle m_throttle;
    std::array<quotes::RequestId, kFileKinds> m_requests{};
    std::set<std::string, std::less<>> m_unsent;
    std::map<quotes::RequestId, std::string> m_asked;
    std::set<std::string, std::less<>> m_notOnServer;
};

}  // namespace tt::profile
