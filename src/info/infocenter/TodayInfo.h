#pragma once

// Dock view "当日信息": today's broadcasts, newest first, and the chosen one's text.

#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/framework/View.h"
#include "info/infocenter/ContentPane.h"

namespace tt::info {

class CVQView_SeeMine : public CVQView {
public:
    /// Reads the day's broadcasts again and puts the cursor on this one, which is added when it is not there.
    void ShowBroadcast(const InfoItem& item);
    const std::vector<InfoItem>& Items() const { return m_items; }
    ContentPane& Content() { return m_content; }

protected:
    int OnCreate() override;

private:
    void Reload();

    CVQSelectList m_list;
    ContentPane m_content;
    std::vector<InfoItem> m_items;
};

}  // namespace tt::info
