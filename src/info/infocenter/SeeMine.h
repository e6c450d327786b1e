#pragma once

// The information link views: "信息链接" (4070), the information linked to one security, and "当日信息" (4071),
// today's broadcasts. Each is a list of items beside the chosen one's text.

#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/framework/View.h"
#include "info/infocenter/ContentPane.h"
#include "info/infocenter/NewsLevels.h"

namespace tt::info {

/// The information linked to a security: its link file, then the items of its information titles that name another
/// file. With `refresh` the local copies are deleted instead, and nothing is read.
std::vector<InfoItem> LoadSecurityLinkItems(const NewsSecurity& security, bool refresh);

class CVQView_SeeMine : public CVQView {
public:
    enum Command : UINT { Refresh = 32809, Hide = 32181, HideToo = 32573, BroadcastSettings = 17526 };

    bool IsLinkView() const;
    /// 4071: reads the day's broadcasts again and puts the cursor on this one, which is added when it is not there.
    void ShowBroadcast(const InfoItem& item);
    /// 4070: follows a security.
    void ShowSecurity(std::string_view market, std::string_view code, std::string_view name);
    /// 4070: follows a security and puts the cursor on one of its items.
    void OpenItem(std::string_view market, std::string_view code, std::string_view name, const InfoItem& item);
    /// Deletes the list's local files and asks for them again.
    void RefreshItems();

    const std::vector<InfoItem>& Items() const { return m_items; }
    ContentPane& Content() { return m_content; }
    CVQSelectList& List() { return m_list; }
    std::string Title() const { return m_title; }

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool PreTranslateMessage(MSG& message) override;

protected:
    int OnCreate() override;
    void OnShowWindow(bool shown) override;
    void OnTimer(UINT id) override;
    void OnContextMenu(CPoint screenPoint) override;

private:
    void Reload(bool refresh);
    void LoadLinkItems(bool refresh);
    void LoadTodayItems();
    /// Shows the list again, the cursor on the item of that date, time and title if it is still there.
    void ShowItems(const InfoItem* keep);
    void ReleaseRequests();

    CVQSelectList m_list;
    ContentPane m_content;
    std::vector<InfoItem> m_items;
    NewsSecurity m_security;
    std::string m_title;
    quotes::RequestId m_linkRequest = quotes::kNoRequest, m_titleRequest = quotes::kNoRequest;
    int m_packetsSeen = -1;
};

}  // namespace tt::info
