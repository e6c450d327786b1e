#pragma once

// "信息播报设置": which categories of today's information raise a message.

#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/SelectCtrl.h"
#include "info/infocenter/NewsMenu.h"

namespace tt::info {

/// A category that broadcasts may pass: one of the information kinds, or a broker's transfer list.
struct BroadcastCategory {
    std::int32_t id = 0;
    FixedText<32> caption;

    bool operator==(const BroadcastCategory&) const = default;
};

/// What the dialog offers: the kinds' categories in menu order, then of each broker the first 50 transfer lists
/// whose code ends in a number below 995, by the number that their code starts with.
std::vector<BroadcastCategory> BroadcastCategorySources(const NewsMenu& menu);

class CVQDialog_UserSetMemInfo : public CVQDialog {
public:
    CVQDialog_UserSetMemInfo();

    CVQSelectCtrl<BroadcastCategory>& Categories() { return m_categories; }

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    CVQSelectCtrl<BroadcastCategory> m_categories;
};

}  // namespace tt::info
