#pragma once

// The user's ETF lists: every ETF of the first logged-in stock account's broker and two lists of the user's own,
// with premium, IOPV and change refreshed on a worker. One registry serves every library of the process; the group
// window shows it.

#include "base/FixedText.h"
#include "trading/core/api/Observer.h"
#include "trading/core/api/ViewIds.h"
#include "trading/tickets/common/api/WndBase.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tt::trading::fundgroups {

/// The three groups.
enum ETF_GROUP_TYPE : int { ETF_GROUP_ALL = 0, ETF_GROUP_FIRST = 1, ETF_GROUP_SECOND = 2 };
inline constexpr ETF_GROUP_TYPE kEtfGroups[] = {ETF_GROUP_ALL, ETF_GROUP_FIRST, ETF_GROUP_SECOND};

/// WM_TRADE_NOTIFY's wParam to the registry's observers, on the window thread: read the groups again.
inline constexpr WPARAM FUNDGROUP_DATA_CHANGED = 0x6102;  ///< a refresh ended, or ETFs were added
inline constexpr WPARAM FUNDGROUP_DATA_REMOVED = 0x6103;  ///< ETFs were removed

/// Posted by the group window to its parent: the panel was collapsed (wParam 1) or expanded (0); lParam 0.
inline constexpr UINT WM_FUNDGROUPS_COLLAPSE = 0x6101;
/// Posted by the group window to its parent when an ETF is double-clicked; read it with `EtfPick::From`.
inline constexpr UINT WM_FUNDGROUPS_PICK_ETF = 0x6104;

/// The resource "FundGroups" (view "ETF列表") and its command that answers the registry.
inline constexpr int kViewId = TradingModuleIdOf("FundGroups");
inline constexpr std::uint32_t RESCMD_FUNDGROUPS_GET_MGR = 5101;

#pragma pack(push, 1)
/// One ETF of a group, as the group files store it and the lists show it.
struct struFundGroups {
    FixedText<32> code;  ///< the key of the record
    FixedText<24> name;
    std::uint8_t reserved56 = 0;
    FixedText<3> market;  ///< "SH" or "SZ"
    std::uint8_t reserved60[132] = {};
    double premiumRate = 0;  ///< a fraction: (last - IOPV) / IOPV
    double last = 0;
    double previousClose = 0;
    double change = 0;
    double changeRatio = 0;  ///< a fraction of the previous close
    double iopv = 0;         ///< indicative value of one fund share
    std::uint8_t reserved240[48] = {};
    std::int64_t volume = 0;
    std::uint8_t reserved296[24] = {};
};
#pragma pack(pop)
static_assert(sizeof(struFundGroups) == 320 && offsetof(struFundGroups, name) == 32 &&
              offsetof(struFundGroups, market) == 57 && offsetof(struFundGroups, premiumRate) == 192 &&
              offsetof(struFundGroups, iopv) == 232 && offsetof(struFundGroups, volume) == 288);

/// The ETF that WM_FUNDGROUPS_PICK_ETF names. It travels by value in the message's two words, so that nothing points
/// into a group that may have changed by the time the message is handled.
struct TT_API EtfPick {
    FixedText<8> code;
    FixedText<4> market;

    /// wParam and lParam for a record; false when its code is too long to travel.
    static bool ToMessage(const struFundGroups& record, WPARAM& wParam, LPARAM& lParam);
    static EtfPick From(WPARAM wParam, LPARAM lParam);
};

/// The ETFs of one group. Each group has its own source (see the derived classes) and, for the user's own, a file.
class TT_API IFundGroups {
public:
    virtual ~IFundGroups();

    /// Makes the group empty and ready.
    bool Init();
    /// Drops the records.
    bool UnInit();
    /// Appends the records whose code the group lacks, then saves; the number appended.
    int AddETF(std::span<const struFundGroups> records);
    /// Removes the first record of each code, then saves; the number removed.
    int DeleteETF(std::span<const struFundGroups> records);
    /// Overwrites the records of the same codes, without saving.
    int ModifyETF(std::span<const struFundGroups> records);
    const std::vector<struFundGroups>& GetETFData() const { return m_records; }
    std::vector<struFundGroups>& Records() { return m_records; }

    /// Loads the group's content; negative when it could not be had.
    virtual int GetETFDetail(int groupType);
    /// Writes the group's content.
    virtual int SaveETFDetail();

protected:
    /// The group file: one save-data block of 320-byte records, saved behind the window thread (one that cannot be
    /// written is logged, and the group holds until the program ends); nothing without a path.
    void SaveETFInfo() const;
    bool ReadETFInfo();

    std::string m_path;  ///< stored path of the group file; empty for the group of all ETFs
    std::vector<struFundGroups> m_records;
    bool m_initialised = false;
};

/// Every ETF of the broker of the first stock account that is logged in, as "FundBaskets" lists them. Not saved.
class TT_API CETF_AllGroup : public IFundGroups {
public:
    int GetETFDetail(int groupType) override;
    /// Whether the group has ETFs of an account that is logged in now; one that has logged out since leaves them to
    /// the first that is.
    bool IsCurrent() const;

private:
    int m_link = -1;  ///< of the account whose broker's ETFs the group holds
};

/// A group of the user's own, kept in "FundGroups\<folder>\<file>" of the user's folder.
class TT_API CETF_UserGroup : public IFundGroups {
public:
    /// Loads the file when asked for this group.
    int GetETFDetail(int groupType) override;
    int SaveETFDetail() override;

protected:
    CETF_UserGroup(ETF_GROUP_TYPE type, std::string_view folder, std::string_view file);

private:
    ETF_GROUP_TYPE m_type;
};

/// "自选一", kept in "FundGroups\FirstGroup\First.etf" of the user's folder.
class TT_API CETF_FirOptionGroup : public CETF_UserGroup {
public:
    CETF_FirOptionGroup() : CETF_UserGroup(ETF_GROUP_FIRST, "FirstGroup", "First.etf") {}
};

/// "自选二", kept in "FundGroups\SecondGroup\Second.etf" of the user's folder.
class TT_API CETF_SecOptionGroup : public CETF_UserGroup {
public:
    CETF_SecOptionGroup() : CETF_UserGroup(ETF_GROUP_SECOND, "SecondGroup", "Second.etf") {}
};

/// The registry of the three groups and their refresh worker, shared by every user in the process. Each user calls
/// `Initialize` once and `UnInitialize` once; the last one stops the worker, joins it and frees the groups. Notices
/// reach the observers on the window thread.
class TT_API CFundGroupsMgr : public Observer {
public:
    static CFundGroupsMgr* GetInstance();
    /// Stops the worker and frees the groups whatever the count of users, as the library unloads.
    static void ReleaseInstance();

    CFundGroupsMgr();
    ~CFundGroupsMgr() override;
    CFundGroupsMgr(const CFundGroupsMgr&) = delete;
    CFundGroupsMgr& operator=(const CFundGroupsMgr&) = delete;

    /// One more user; the first loads the groups and starts the worker. Window thread only.
    bool Initialize();
    /// One user fewer; the last one stops and joins the worker, then frees the groups.
    bool UnInitialize();
    int Users() const;
    /// A window that is told of changes; handles are never reused, so a destroyed one may stay.
    void RegObjectWnd(HWND window);

    /// Copies of the records of a group; none for an unknown or empty group.
    std::vector<struFundGroups> GetFundGroupsData(ETF_GROUP_TYPE type) const;
    /// The records appended to, or removed from, one of the user's groups; -1 for nothing given.
    int AddETFDataToGroup(ETF_GROUP_TYPE type, std::span<const struFundGroups> records);
    int DelDataFromGroup(ETF_GROUP_TYPE type, std::span<const struFundGroups> records);
    /// The group that the worker refreshes.
    void SetCurETFType(ETF_GROUP_TYPE type);
    ETF_GROUP_TYPE GetCurETFType() const;
    /// The pause between refreshes; 0 is ignored. A new period starts a refresh at once.
    void SetThreadWaitTime(std::uint32_t milliseconds);
    std::uint32_t GetThreadWaitTime() const;
    /// Subscribes every listed ETF to quote pushes again, as after a reconnection; 1 when the service took them.
    int ReUpLoadStock();
    /// Loads the group of all ETFs when it has none of an account logged in now. Window thread only: it asks
    /// "FundBaskets".
    void LoadAllGroup();
    /// One refresh of the current group, on the caller's thread; the observers are told on the window thread.
    void RefreshThread();

private:
    struct State;
    /// Under the lock.
    CETF_AllGroup* AllGroup() const;
    /// Adds or removes records of a group under the lock, then tells the observers when any changed.
    int ChangeGroup(ETF_GROUP_TYPE type, std::span<const struFundGroups> records,
                    int (IFundGroups::*change)(std::span<const struFundGroups>), WPARAM notice);
    void StartWorker();
    void StopWorker();
    void Run(std::stop_token stop);

    std::unique_ptr<State> m_state;
};

class CVQWnd_FundGroups;
class CVQWnd_Show;

/// The collapsible ETF panel: a bar with "<<" and ">>" over the tabs "全部ETF", "自选一" and "自选二". Hosts embed it
/// and set themselves as its parent to get WM_FUNDGROUPS_COLLAPSE and WM_FUNDGROUPS_PICK_ETF.
class TT_API CVQWnd_FundGroupsMgr : public CVQWnd_Base {
public:
    CVQWnd_FundGroupsMgr();
    ~CVQWnd_FundGroupsMgr() override;

    void SetParentHandle(HWND parent) { m_parent = parent; }
    bool IsCollapsed() const;
    /// The tabbed lists, for hosts and tests.
    CVQWnd_FundGroups& GetGroups() { return *m_groups; }

protected:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnDestroy() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;

private:
    void OnSetWndShow(WPARAM collapsed);

    HWND m_parent = 0;
    bool m_registered = false;  ///< counted among the registry's users
    std::unique_ptr<CVQWnd_Show> m_bar;
    std::unique_ptr<CVQWnd_FundGroups> m_groups;
};

}  // namespace tt::trading::fundgroups
