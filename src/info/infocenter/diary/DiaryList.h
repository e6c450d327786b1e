#pragma once

// The list of the diary window "日志列表", which says why it is empty.

#include "frameworkapi/controls/SelectList.h"

#include <string>

namespace tt::info {

class DiaryList : public CVQSelectList {
public:
    /// What the list says while it has no rows.
    void SetEmptyReason(std::string reason);
    const std::string& EmptyReason() const { return m_emptyReason; }

protected:
    void OnUpdateNoListRect(CDC& dc) override;

private:
    std::string m_emptyReason;
};

}  // namespace tt::info
