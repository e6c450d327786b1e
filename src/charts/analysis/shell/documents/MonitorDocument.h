#pragma once

#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/ui/Guid.h"
#include "quotes/hub/api/ClassFile.h"

namespace tt::charts {

/// The look of a quote monitor's strip, as its file stores it.
struct VQSTOCKMONITOR_SET {
    enum Mode : std::int32_t { SingleRow, Roll, TwoRows, Marquee, Compact };
    /// The kinds of security that have their own `items`.
    enum Kind { Indexes, Securities, Futures, KindCount };
    /// For an index the last three are the numbers of its members that rose, fell and stayed.
    enum Item { Name, Price, Arrow, Change, ChangePercent, Amount, Volume, LastVolume, Side, ItemCount };

    std::int32_t barId = 0;
    FixedText<60> name;
    std::uint8_t fixedNameLength = 0;
    std::uint8_t nameLength = 8;
    std::uint8_t reserved[2] = {};
    std::int32_t mode = TwoRows;
    std::int32_t dwellSeconds = 2;
    std::int32_t marqueeStep = 2;
    std::int32_t marqueeMilliseconds = 100;
    std::int32_t border = 0;
    COLORREF back = 0x101010;
    COLORREF nameColor = 0xC0C000;
    COLORREF separator = 0xC0C0C0;
    COLORREF rise = 0x0000FF;
    COLORREF fall = 0x00C000;
    COLORREF level = 0xFF0000;
    COLORREF volume = 0x008080;
    COLORREF amount = 0x008080;
    std::array<COLORREF, 3> counts{0x0000FF, 0x00C000, 0xFF0000};
    std::array<std::array<std::uint8_t, 16>, KindCount> items{};
    std::uint8_t reserved2[16] = {};
};
static_assert(sizeof(VQSTOCKMONITOR_SET) == 196 && offsetof(VQSTOCKMONITOR_SET, items) == 132);

/// A quote monitor: some securities, shown by a strip in a band of the main frame.
class CPimDataMonitorStatus : public CVQDocument {
public:
    using Stocks = std::vector<quotes::VQSTOCKCODETABLE_SAVE>;

    /// All that the user can change.
    struct Content {
        VQSTOCKMONITOR_SET settings;
        Stocks stocks{{"999999", "SH"}, {"399001", "SZ"}, {"000300", "SH"}};
        Stocks marketIndexes{{"399001", "SZ"}};  ///< those that show the turnover of their whole market
    };

    /// Sent to the strip's `OnVQProcessor` with this document, at first and after every change of its content.
    static constexpr UINT kShowDocument = 32660;

    const Content& GetContent() const { return m_content; }
    /// Whether a security is one of the `marketIndexes`.
    bool ShowsMarketTotals(const quotes::VQSTOCKCODETABLE_SAVE& stock) const;
    void SetContent(Content content);
    void AddDroppedStock(std::string_view code, std::string_view market);
    void RemoveItem(std::size_t index);
    /// Has the quotes sent anew, and the strip redrawn.
    void Resubscribe();

    void OnInitVQDocument() override;
    bool OnNewVQDocument(CWnd* parent) override;
    bool OnOpenVQDocument() override;
    void OnCloseVQDocument() override;
    void OnActiveVQDocument() override { OnProperty(); }
    bool OnProperty() override;

private:
    bool Edit(std::string caption, CVQPropertySheet::Mode mode, CWnd* parent);
    bool PutUpStrip();

    Content m_content;
    WndRef<CVQWnd> m_strip;
    GUID m_subscriber = UuidCreate();
};

/// The type of those documents.
class CZelDataMonitorStatus : public CVQRegistVQFileType {
public:
    void OnRegistFileType() override;
};

}  // namespace tt::charts
