#pragma once

// The one subscription of every basket member's live quote, which the indexes and lists need.

#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/ui/Guid.h"
#include "trading/baskets/basketstore/api/Baskets.h"

#include <mutex>
#include <set>
#include <span>

namespace tt::baskets {

/// The list only grows while a user's baskets are held: a deleted basket's members stay subscribed for the day. The
/// baskets of a user who comes after take its place.
class MemberUpload {
public:
    static MemberUpload& GetInstance();

    /// Adds the new codes and subscribes the whole list when any was new; true when the service took it.
    bool AddCodes(std::span<const VQCOMBDETAIL> rows);
    /// Sends the whole list again; false for an empty list or a refusal.
    bool Resubscribe();
    /// Starts the list again from the members of the baskets that stay, and sends it, empty too, so that the quotes of
    /// the codes that went end: they were another user's. True when the service took it.
    bool StartAgain(std::span<const VQCOMBDETAIL> kept);

    std::size_t Count() const;

private:
    /// Appends the codes not yet listed; true when there was any.
    bool Take(std::span<const VQCOMBDETAIL> rows);
    bool Send();

    mutable std::mutex m_mutex;
    std::vector<SecurityKey> m_codes;
    std::set<std::string, std::less<>> m_known;  ///< codes only: the same code in two markets is kept once
    GUID m_identity = UuidCreate();
};

}  // namespace tt::baskets
