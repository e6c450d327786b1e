#pragma once

#include "frameworkapi/controls/SelectList.h"
#include "quotes/hub/classes/model/ClassInfo.h"

namespace tt::quotes {

/// What the manager can show of a class.
enum class IndexOptionType : int {
    AllMembers = 0,
    OwnMembers = 1,
    SubClasses = 2,  ///< + 1 to 4 for those of one level
    Browse = 5,
    Changes = 7,
    BrowseClasses = 8,  ///< + 1 to 4 for those of one level
    Properties = 13,
    Calculate = 14,
};

/// One line of the option list.
struct IndexOptionItem {
    std::string text;
    int type = 0;
    GUID browseBy = {};  ///< the document whose classes the browse items show
};

/// The tree-shaped list at the manager's left: what can be shown of the chosen class.
class CVQWndIndexOption : public CVQSelectList {
public:
    /// Offers what fits the class, and chooses the item that was chosen last for a class of its kind.
    void SetClass(const VQINDEX_ClassInfo* info, const VQINDEX_ClassTable* table);
    /// The user chose an item.
    std::function<void(const IndexOptionItem&)> onOption;

protected:
    int OnCreate() override;
    void OnChangedSelectItem(int line) override;

private:
    std::map<std::int32_t, int> m_remembered;  ///< the last line by kind
    std::int32_t m_kind = -1;
    bool m_filling = false;
};

}  // namespace tt::quotes
