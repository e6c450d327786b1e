#pragma once

// The content of a class document, as a plain value.

#include "base/Clock.h"
#include "quotes/hub/api/ClassFile.h"

#include <memory>
#include <optional>
#include <type_traits>

namespace tt::quotes {

using ClassType = VQTradeData_StockClassType;
/// The members of a class at one moment. Never null, and never changed: a rebuild makes a new one.
using MemberTable = std::shared_ptr<const VQTradeData_RecordTable>;

/// The two `ListKind`s, which are the rows of a member table.
inline constexpr int kRows[] = {ListKind::Today, ListKind::PastDay};
/// How many classes and remarks a file restores, and how many levels of classes there are.
inline constexpr std::size_t kMostClasses = 2049, kMostRemarks = 4096, kClassLevels = 4;
/// The most bytes of a remark that lists and tips get.
inline constexpr std::size_t kLongestRemark = 127;

/// The table of a class that has not been built yet.
MemberTable NoMembers();
/// The member at that position, or null.
const ClassMemberKey* FindMember(const VQTradeData_RecordTable& table, StockPosition position, int row);

/// One index of a block analysis document.
struct IndexEntry {
    std::string name;
    std::string code;
    ClassType source;
    VQINDEX_CalcSet calcSet;
    MemberTable samples = NoMembers();  ///< the source's members under this index's name; not stored

    /// Whether the index is calculated here. Otherwise the code names a listed one, such as "SH000300".
    bool IsCalculated() const;
};

/// An optional value that lies on the heap, so that the many owners without one stay small. Copied with its owner, and
/// assigned and read as a `std::optional`.
template <class T>
class OptionalApart {
public:
    OptionalApart() = default;
    OptionalApart(std::nullopt_t) {}
    OptionalApart(const OptionalApart& other) : m_value(other ? std::make_unique<T>(*other) : nullptr) {}
    OptionalApart(OptionalApart&&) noexcept = default;
    ~OptionalApart() = default;

    OptionalApart& operator=(const OptionalApart& other)
    {
        if (this != &other)
            m_value = other ? std::make_unique<T>(*other) : nullptr;
        return *this;
    }
    OptionalApart& operator=(OptionalApart&&) noexcept = default;
    OptionalApart& operator=(std::nullopt_t)
    {
        m_value.reset();
        return *this;
    }
    template <class U = T>
    requires(!std::is_same_v<std::remove_cvref_t<U>, OptionalApart> && std::is_constructible_v<T, U&&>) OptionalApart&
    operator=(U&& value)
    {
        if (m_value)
            *m_value = std::forward<U>(value);
        else
            m_value = std::make_unique<T>(std::forward<U>(value));
        return *this;
    }

    explicit operator bool() const { return m_value != nullptr; }
    bool has_value() const { return m_value != nullptr; }
    T& operator*() { return *m_value; }
    const T& operator*() const { return *m_value; }
    T* operator->() { return m_value.get(); }
    const T* operator->() const { return m_value.get(); }
    T value_or(T fallback) const { return m_value ? *m_value : std::move(fallback); }
    void reset() { m_value.reset(); }

private:
    std::unique_ptr<T> m_value;
};

/// Bits of `VQINDEX_ClassTable::flags` and `VQINDEX_ClassInfo::flags`.
namespace ClassFlag {
enum : std::uint32_t {
    InMenu = 1,
    ChangesDuringDay = 4,  ///< a built-in class such as "涨停": only the engine knows its members
};
}

/// One class. Which of the lists holds its members depends on the kind of its document.
struct VQINDEX_ClassTable {
    std::string code;
    std::string name;
    std::string description;
    ClassType type;              ///< only the position is stored
    std::int32_t level = 0;      ///< in the tree, from 0
    std::uint32_t treeCode = 0;  ///< its number at each level, a byte each, the top level highest
    std::uint32_t flags = ClassFlag::InMenu;
    VQINDEX_CalcSet calcSet;
    std::int32_t created = Clock::Today();
    std::int32_t changed = created;
    std::array<std::int32_t, 2> keptWords{};  ///< stored and restored, without a meaning here
    bool deleted = false;                     ///< goes with the document's next change

    std::vector<VQINDEX_StockCode> stocks;            ///< industries, regions and blocks
    std::vector<VQINDEX_StockCode_Self> datedStocks;  ///< lists
    std::vector<VQMYINVEST_SAVE> investments;
    OptionalApart<VQINDEX_CombinationSet> combination;  ///< combinations and class indexes
    std::vector<SampleChange> sampleChanges;            ///< oldest first
    std::vector<SampleEntry> samples;
    std::vector<IndexEntry> indexes;

    MemberTable members = NoMembers();

    /// 0 to 3, by the tree code.
    int Depth() const;
    /// Whether `other` is this class or lies below it.
    bool Includes(const VQINDEX_ClassTable& other) const;
    /// The samples of a change, as far as the class holds them.
    std::span<const SampleEntry> SamplesOf(const SampleChange& change) const;
    /// The samples of the last change up to that date, else of the first.
    std::span<const SampleEntry> SamplesOn(int date) const;
    /// "(code)name", as trees show it.
    std::string Label() const;
};

/// A level of a document's classes as a column of the quote lists.
struct ClassField {
    bool shown = false;
    std::string name;

    bool IsOffered() const { return shown && !name.empty(); }
};

/// Why a security was put into a class.
struct StockRemark {
    std::int32_t key = 0;
    std::string text;
};

/// A class document's content: a class of its own, the classes below that, and the remarks of their members.
struct VQINDEX_ClassInfo {
    std::int32_t kind = ClassKind::Basic;
    bool system = false;  ///< not the user's to edit
    std::uint32_t flags = ClassFlag::InMenu;
    std::int32_t keptWord = 0;
    std::array<ClassField, kClassLevels> fields;
    VQINDEX_ClassTable own;  ///< its name and id are the document's
    std::vector<VQINDEX_ClassTable> classes;
    std::vector<StockRemark> remarks;

    const GUID& Id() const { return own.type.id; }
    const std::string& Name() const { return own.name; }

    /// The own class, then the others.
    std::vector<VQINDEX_ClassTable*> AllTables();
    std::vector<const VQINDEX_ClassTable*> AllTables() const;
    /// The class with that position, else the own one.
    VQINDEX_ClassTable& FindClassTable(const ClassType& type);
    const VQINDEX_ClassTable& FindClassTable(const ClassType& type) const;
    /// Appends a top-level class with a position of its own; null when the document is full.
    VQINDEX_ClassTable* AddClassTable(std::string_view name);
    /// Drops the classes that are marked as deleted.
    void RemoveMarkedTables();

    /// The remark's text; empty for an unknown key.
    std::string_view GetRemarkText(std::int32_t key) const;
    /// Stores a remark and returns its key; 0 when the document is full.
    std::int32_t AddRemark(std::string_view text);
    /// Removes a remark and every reference to it.
    void RemoveRemark(std::int32_t key);
    /// Clears the references to remarks that do not exist, whose keys could otherwise be given out again.
    void ClearStaleRemarkKeys();
};

/// A row of the table of kinds.
struct ClassKindRow {
    std::int32_t kind;
    std::string_view name;
    std::string_view extension;  ///< empty for a kind that has no file type
    std::uint32_t hiddenBy;      ///< the `ClassTree` options that leave its root out
};

/// The kinds, in the order of the trees' roots and of the documents.
std::span<const ClassKindRow> ClassKindTable();
/// The row of a kind, or null.
const ClassKindRow* FindClassKind(std::int32_t kind);

/// Whether a document of the kind is one class, rather than a tree of them.
bool IsListKind(std::int32_t kind);
/// Whether its members are dated samples.
bool IsSampleKind(std::int32_t kind);
/// Whether its members follow from other classes.
bool IsDerivedKind(std::int32_t kind);
/// Whether the program fills it as the day goes, so that no index depends on it.
bool IsPassingKind(std::int32_t kind);

/// What a new combination starts with.
VQINDEX_CombinationSet DefaultCombination();
/// The key by which lists sort a class's name or a remark: its first seven bytes that are no blanks.
std::uint64_t TextSortKey(std::string_view text);
/// What tells securities apart in member sets: the market in capitals (older files hold it in lower case), a blank and
/// the code.
std::string MemberKey(const VQSTOCKCODETABLE_SAVE& stock);
/// The mask of the market that a flag text begins with; 0 for an unknown one.
std::uint32_t GetMarketKindFromCode(std::string_view market);

/// A word or message of the class resource in the interface language.
std::string ClassText(std::string_view text);
/// The same for a menu item.
std::string ClassMenuText(std::string_view text);
/// Shows the class in the quote list of the active analysis view, if one is open, and brings that view forward.
void ShowClassInAnalysisView(ClassType type);
/// A class's name as the dialogs show it: "未定义" for one that no document has.
std::string ShownClassName(const ClassType& type);

/// The groups of those texts in the language files.
namespace ClassTextGroup {
enum : int { Words = 1100, Menus = 1101, Lists = 1102, BlockInfo = 1106, SystemClasses = 65537 };
}

}  // namespace tt::quotes
