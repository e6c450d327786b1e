#pragma once

// The small dialog of a name and an address: the user's links, the user's searches, and the name that a diary file
// from elsewhere is imported under.

#include <optional>
#include <string>

namespace tt {
class CWnd;
}

namespace tt::info {

class CIELinkSetDlg {
public:
    enum class Mode {
        Link,         ///< a name and a web address
        Search,       ///< a search text alone
        DiaryImport,  ///< the diary's name, which stays, and the name to import under
    };

    CIELinkSetDlg(Mode mode, std::string title) : m_mode(mode), m_title(std::move(title)) {}

    /// True for OK; the fields then hold what the user wrote.
    bool DoModal(CWnd* owner);

    static constexpr int kMostName = 40;
    static constexpr int kMostAddress = 100;

    std::string m_name;
    std::string m_address;

private:
    Mode m_mode;
    std::string m_title;
};

}  // namespace tt::info
