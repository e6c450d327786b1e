#pragma once

#include "base/Export.h"
#include "frameworkapi/quoteengine/Security.h"
#include "practice/broker/BookSource.h"

namespace tt::practice {

/// The books that the terminal's quote data service holds.
class TT_API LiveBooks : public BookSource {
public:
    std::optional<Book> Find(const SecurityId& id) override;
    std::vector<Instrument> List(InstrumentKind kind) override;
    std::optional<EtfBasket> Basket(const SecurityId& id) override;

    /// A security as the quote data service names it.
    static SecurityKey KeyOf(const SecurityId& id);
};

}  // namespace tt::practice
