#pragma once

// The one subscription of every basket member's live quote, which the indexes and lists need.

#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/ui/Guid.h"
#include "trading/baskets/basketstore/api/Baskets.h"

#include <mutex>
#include <set>
#include <span>

namespace tt::baskets {

/// The list only grows: a deleted basket's members stay subscribed for the day.
class MemberUpload {
public:
    static MemberUpload& GetInstance();

    /// Adds the new codes and subscribes the whole list when any was new; true when the service took it.
    bool AddCodes(std::span<const VQCOMBDETAIL> rows);
    /// Sends the whole list again; false for an empty list or a refusal.
    bool Resubscribe();

    std::size_t Count() const;

private:
    bool Send();

    mutable std::mutex m_mutex;
    std::vector<SecurityKey> m_codes;
    std::set<std::string, std::less<>> m_known;  ///< codes only: the same code in two markets is kept once
    GUID m_identity = UuidCreate();
};

}  // namespace tt::baskets
