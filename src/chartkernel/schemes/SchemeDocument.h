#pragma once

#include "chartkernel/api/SchemeRequest.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/ui/Application.h"

namespace tt::chartkernel {

/// The most records of one array that are read from a scheme's file.
inline constexpr std::size_t kMaxSchemeRecords = 20480;

/// One line of a scheme in its tree. It holds no address, so it stays safe whatever happens to the scheme.
struct SchemeNode {
    std::string text;
    std::optional<VQLPARAM_KCHARTSCHEMES> entry = {};  ///< nothing for a mere heading
    int pane = 0;                                      ///< drawings only, like the next
    std::string lineName = {};
    std::vector<SchemeNode> children = {};
};

/// A user document that charts name by its GUID.
class SchemeDocument : public CVQDocument {
public:
    /// The open schemes of a kind, in the order of their menus.
    static std::vector<SchemeDocument*> All(SchemeKind kind);
    /// The open scheme with this GUID, or null.
    static SchemeDocument* Find(SchemeKind kind, const GUID& scheme);
    /// That scheme, else the first one, else a new default scheme; `scheme` becomes its GUID. Null when none can be
    /// made.
    static SchemeDocument* Obtain(SchemeKind kind, GUID& scheme);
    /// The GUID of the n-th open scheme; all zero past the end.
    static GUID GuidAt(SchemeKind kind, int n);
    /// Asks the user for a name and creates a scheme; null when that is given up.
    static SchemeDocument* New(SchemeKind kind);
    /// The name of the kind's file type.
    static std::string_view TypeName(SchemeKind kind);

    /// What the scheme holds.
    SchemeKind Kind() const { return m_kind; }
    /// Its identity.
    const GUID& Guid() const { return m_guid; }

    /// The entries, as the tree shows them.
    virtual std::vector<SchemeNode> CreateStockTree() const = 0;
    /// Removes the records of such an entry.
    virtual void DeleteEntry(const SchemeNode& node) = 0;
    /// Removes all entries.
    virtual void DeleteAllItems() = 0;

    void OnInitVQDocument() override;
    bool OnNewVQDocument(CWnd* parent) override;
    bool OnOpenVQDocument() override;
    void OnCloseVQDocument() override;
    void OnRenameVQDocument() override;
    /// A change is written soon, behind the window thread.
    void OnSetModifiedFlag(bool modified) override;

protected:
    explicit SchemeDocument(SchemeKind kind) : m_kind(kind) {}

    /// Marks the scheme as modified and has its tree show it anew, with that entry selected.
    void EntriesChanged(std::optional<SchemeNode> selected = {});
    /// An entry of this scheme.
    VQLPARAM_KCHARTSCHEMES Entry(std::string_view code, std::string_view market, int period,
                                 const VQPRICE_KCHARTLINEID& line = {}) const;
    /// "SZ000001 平安银行-日线".
    static std::string InstrumentText(std::string_view code, std::string_view market, int period);
    /// The name of a period in a tree.
    static std::string PeriodText(int period);
    /// Orders entries by market, code, period and text.
    static void SortByInstrument(std::span<SchemeNode> entries);

private:
    SchemeKind m_kind;
    GUID m_guid = UuidCreate();
    Timer m_saveTimer;
};

/// Gives a kind of scheme its typed look-ups: `CPimChartSimulate::Find(guid)`.
template <class Document, SchemeKind kKind>
class SchemeOf : public SchemeDocument {
public:
    /// See `SchemeDocument::Find`.
    static Document* Find(const GUID& scheme) { return static_cast<Document*>(SchemeDocument::Find(kKind, scheme)); }
    /// See `SchemeDocument::Obtain`.
    static Document* Obtain(GUID& scheme) { return static_cast<Document*>(SchemeDocument::Obtain(kKind, scheme)); }

protected:
    SchemeOf() : SchemeDocument(kKind) {}
};

/// The file-type group "技术分析方案". The resource registers it.
class CZelChartToolLine : public CVQRegistVQFileType {
public:
    void OnRegistFileType() override;
};

/// Has every analysis chart read its schemes again.
void ReloadSchemesInCharts();

}  // namespace tt::chartkernel
