#pragma once

#include "base/Bytes.h"
#include "frameworkapi/framework/TypedCommand.h"
#include "frameworkapi/ui/Wnd.h"
#include "info/infocenter/Broadcasts.h"
#include "info/infocenter/InfoSources.h"
#include "info/infocenter/NewsLevels.h"
#include "info/infocenter/NewsMenu.h"
#include "info/infocenter/Settings.h"
#include "info/infocenter/api/InfoCommands.h"
#include "quotes/hub/api/Requests.h"

#include <functional>
#include <map>

namespace tt::info {

class CVQWnd_MineStatus;
class CVQWnd_MiniInfo;
class CVQInfoCenterTreeView;
class CVQKrvPrice_MineList;

/// The resource "VQPLXMine": the module's settings, its news menu, the day's broadcasts and its commands.
class CVQInfoCenterResource : public CVQResource {
public:
    CVQInfoCenterResource();
    ~CVQInfoCenterResource() override;
    static CVQInfoCenterResource& Instance();

    InfoSettings& Settings() { return m_settings; }
    const NewsMenu& Menu() const { return m_menu; }
    /// Reads a security's items for a chart at the current information position, oldest first, on any thread; it
    /// names the file it reads through the requester it is given, which `RequestLinkInfoFile` asks for.
    using LinkInfoRead = std::function<std::vector<InfoItem>(const FileRequester& request)>;
    /// The read of a security's items at the current information position, as the settings are now: none unless
    /// that is the links' position or a source's, and the overlay does not show them already. With `marked` only
    /// the ones the chart-mark switches keep, and the sources' marked file.
    LinkInfoRead LinkInfoReader(const NewsSecurity& security, DateFilter filter, bool marked) const;
    /// Asks for the file that a read of `LinkInfoReader` named, for `window`, through the throttle, as `request`.
    void RequestLinkInfoFile(const NewsSecurity& security, std::string_view storedPath, bool titleFile, HWND window,
                             quotes::RequestId& request);
    /// The installation's sources and the service's kinds at the information positions that choose them.
    std::vector<InfoLinkChoice> LinkChoices() const;
    /// The installation's information sources, as positions 1 to their count.
    const std::vector<InfoSourceRecord>& InfoSourceTable() const { return m_infoSources; }
    /// Reads the sources' file again; with `request` also asks for it, through the throttle.
    void LoadInfoSourceFile(bool request);
    /// The information service of the user's branch, started at the first document.
    InfoSources& Sources() { return m_sources; }
    /// Important information, oldest first.
    const std::vector<InfoItem>& Emergencies() const { return m_emergencies; }
    /// Adds an item to the important information; false when one of the same file is there.
    bool AddToEmergenciesPack(const InfoItem& item);

    /// While the quote service shares its data with another program, files are read where they lie and none is
    /// asked for.
    bool IsSharedDataMode() const;
    /// The hidden status window, made when first needed; null without a main frame.
    CVQWnd_MineStatus* Status();
    CVQWnd_MiniInfo* Monitor() const;
    /// "当日信息" beside a chart, made when first shown; null before.
    CVQKrvPrice_MineList* TodayList() const;
    void ShowTodayList(const TodayInfoRequest& request);
    /// Shows the monitor strip, or hides it; the choice is kept.
    void ToggleMonitorStrip();

    /// Builds the news menu again from the files, and asks for those that are due.
    void GetNewsFM();
    /// The navigation trees follow the menu and the user's lists.
    void AddTree(CVQInfoCenterTreeView& tree);
    void RebuildTrees();

    /// After a reset of the quote service: the menu, the open news view and the monitor read their files again.
    void ReloadInformation();
    /// A file that the status window asked for has arrived.
    void OnFileArrived(std::string_view storedPath);
    /// Asks for a security's file that the chart marks read, through the status window; when it comes the charts
    /// read their marks again.
    void RequestMarkFile(std::string_view storedPath);
    /// Whether the answer was that of a chart marks' file, which then counts in `MarkFilesRevision`.
    bool OnMarkFileArrived(quotes::RequestId request);
    /// Counts the arrivals of the chart marks' files.
    int MarkFilesRevision() const { return m_markFilesRevision; }

    /// A broadcast packet that the quote service pushed.
    void PushMemInfo(int date, ByteView packet);
    /// The day's broadcasts, or nothing while their file is first read, after which `loaded` is told.
    std::optional<BroadcastDay> TodaysBroadcasts(std::function<void()> loaded = {});
    /// Whether a packet passes the user's broadcast settings.
    bool CheckUserSetMemInfo(const MemInfoPacket& packet) const;
    /// The categories whose broadcasts raise a message; the user's choice is kept from then on.
    const std::vector<InfoDefRecord>& BroadcastCategories() const { return m_settings.broadcastCategories; }
    void SetBroadcastCategories(std::vector<InfoDefRecord> categories);
    /// Makes every category of the information kinds a broadcast category, unless the user has chosen.
    void SetUserMemInfoDefaultKind();

    CommandValue ResourceData(const ResourceCommand& command) override;
    bool OnCreate() override;
    void OnInitResource() override;
    void OnOpenUserDocument() override;
    void OnAfterOpenUserDocument() override;
    void OnCloseUserDocument() override;
    void OnProcessSystemMessage(const SystemMessage& message) override;
    /// The information menu's list of the information service's kinds.
    void GetResourceAppStudioMenu(std::string_view name, CMenu& menu) override;
    void DoResourceAppStudioMenu(std::uint32_t command) override;

    /// The cut-off of today's broadcasts: 15 minutes before the user's document opened (hhmmss; negative just after
    /// midnight).
    int BroadcastCutOff() const { return m_cutOff; }
    /// How many broadcasts have arrived in this run: views that list them compare it.
    int PacketCount() const { return m_packets; }

private:
    /// Reads the settings file, or with `save` writes it; whether that went well.
    bool SetRegisttSaveData(bool save);
    void ResetInformation(std::uint32_t flags);
    std::vector<InfoItem> KindItems(const KindItemsQuery& query);
    /// What a stored broadcast brings: the monitor's line and the messages it raises.
    void ShowMemInfo(ByteView packet);

    InfoSettings m_settings;
    NewsMenu m_menu;
    InfoSources m_sources;
    std::vector<InfoItem> m_emergencies;
    std::vector<InfoSourceRecord> m_infoSources;
    std::vector<LinkRecord> m_branchLinks;
    int m_today = 0, m_cutOff = 0;
    bool m_categoriesChosen = false;
    int m_packets = 0;
    BroadcastFile m_broadcasts;
    /// The requests of the chart marks' files, by path; the paths of the last few securities only.
    std::map<std::string, quotes::RequestId> m_markRequests;
    int m_markFilesRevision = 0;
    WndRef<CVQWnd_MineStatus> m_status;
    WndRef<CVQWnd_MiniInfo> m_monitor;
    OwnedWnd<CVQKrvPrice_MineList> m_todayList;
    std::vector<WndRef<CVQInfoCenterTreeView>> m_trees;
    std::map<std::uint32_t, CommandHandler> m_handlers;
};

/// The time of day `minutes` before `time` (hhmmss), negative before midnight.
int MinutesBefore(int time, int minutes);

}  // namespace tt::info
