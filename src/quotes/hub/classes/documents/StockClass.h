#pragma once

#include "base/Calendar.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "frameworkapi/ui/Application.h"
#include "quotes/hub/classes/model/ClassCatalogue.h"

namespace tt::quotes {

/// Securities as documents store them.
using Stocks = std::vector<VQSTOCKCODETABLE_SAVE>;
/// The codes and markets of a command's securities.
Stocks StocksOf(StockCodes codes);

/// A class document. It lives on the window thread: change `info`, then call `Commit`. Everybody else reads the copy
/// in the catalogue.
class CPimStockClass : public CVQDocument {
public:
    /// Gives a new document its first content, in place of asking the user.
    using Preset = std::function<void(VQINDEX_ClassInfo&)>;

    CPimStockClass();
    ~CPimStockClass() override;

    /// Creates a document of the user's, asking for the name when none is given, and without a preset for a
    /// combination's definition. Null when cancelled or refused.
    static CPimStockClass* Create(std::int32_t kind, std::string_view name = {}, CWnd* parent = nullptr,
                                  Preset preset = {});
    /// Opens the user's document of that name, or creates an empty one. A file that cannot be opened is kept aside.
    /// Null for a name that cannot be a file's.
    static CPimStockClass* OpenOrCreateUserList(std::string_view name, std::int32_t kind);
    /// The stored path of the user's document of that name.
    static std::string UserFile(std::string_view name, std::int32_t kind);

    /// The built-in classes of a group, from 1; null when the engine has no such group.
    static std::unique_ptr<CPimStockClass> LoadSystemClass(int group);
    /// A delivered class file as it was read, on any thread.
    struct ClassDefinitionFile {
        VQINDEX_ClassInfo info;
        std::string name;  ///< the file's name, in lower case
        DateTime written;
        std::int32_t size = 0;
    };
    /// Reads and decodes a delivered class file, on any thread; nothing when it is none or cannot be read.
    static std::optional<ClassDefinitionFile> ReadClassDefinitionFile(const std::filesystem::path& file);
    /// The document of a delivered class file that was read.
    static std::unique_ptr<CPimStockClass> LoadClassDefinitionFile(ClassDefinitionFile file);
    /// The current user's visited list.
    static std::unique_ptr<CPimStockClass> OpenVisitedList();
    /// The empty class of an alarm document.
    static std::unique_ptr<CPimStockClass> InitAlarmClass(std::string_view name, const ClassType& type);

    /// Makes a change of `info` known. It is written at once with `save`, else a moment later.
    void Commit(bool save = false);
    /// Builds the member tables, and takes the copy that the next catalogue gets.
    void BuildClassTables();
    /// Completes the class types and takes that copy, with the tables yet to be built: for a document whose members are
    /// looked up later.
    void NameClasses();
    /// That copy.
    const ClassCatalogue::Entry& Published() const { return m_published; }
    /// Whether it is the engine's or a delivered file's.
    bool IsBuiltIn() const { return info.kind == ClassKind::Basic || m_file; }
    /// The delivered file that it was loaded from.
    const std::optional<SystemClassFileRecord>& DeliveredFile() const { return m_file; }

    /// Appends those that the list lacks; true when there were any. The visited list also dates the others today.
    bool AddSelfStocks(const Stocks& stocks, bool save);
    /// Removes members with their remarks; true when there were any.
    bool RemoveSelfStocks(const Stocks& stocks, bool save);
    /// Moves members before a line of the list as the row's code table shows it; past the last line, to the end.
    bool MoveSelfStocks(const Stocks& stocks, int line, int row);
    /// Makes these the members, in this order. Those that stay keep their dates and remarks.
    void SetSelfStocks(const Stocks& stocks, bool save);
    /// Removes a holding of an investment list.
    bool RemoveInvestment(int row);
    /// Removes entries of a class's own list by their places in it, with their remarks; false when none was there.
    bool RemoveEntries(const ClassType& type, std::vector<int> entries);
    /// Makes these the securities of an industry, region, block or self-selected class; with `merge` those that it
    /// lacks are appended instead. Entries that stay keep their dates and remarks.
    bool SetClassStocks(const ClassType& type, const Stocks& stocks, bool merge);
    /// Moves an entry of a class's own list one place up (-1) or down (1); false at either end.
    bool MoveEntry(const ClassType& type, int entry, int step);
    /// Gives an entry of a class's own list this remark; an empty text removes it.
    bool SetEntryRemark(const ClassType& type, int entry, std::string_view text);
    /// Makes these the samples of a sample index's class from today on. A missing class is added.
    bool AddSampleChange(std::string_view className, const Stocks& stocks);
    /// Writes the classes as a file for delivery, behind the window: at a stored path or, telling the user once it is
    /// on disk, in the user's folder. `told` hears how it went.
    bool SaveAsClassFile(std::string_view path = {}, SaveTold told = {}) const;
    /// Whether there is anything to write so: classes, and a code to name the file.
    bool CanSaveAsClassFile() const;
    /// "syh" for the Hong Kong market's classes, else "syc".
    std::string ClassFileExtension() const;
    /// Writes the classes as a file for delivery there, behind the window.
    bool WriteClassFile(const std::filesystem::path& file, SaveTold told = {}) const;

    void OnInitVQDocument() override;
    bool OnNewVQDocument(CWnd* parent) override;
    bool OnOpenVQDocument() override;
    void OnCloseVQDocument() override;
    void OnActiveVQDocument() override;
    void OnRenameVQDocument() override;
    void OnSetModifiedFlag(bool modified) override;
    CommandValue GetVQDocumentData(int kind, CommandValue type, CommandValue) override;
    CommandValue SetVQDocumentData(int kind, CommandValue codes, CommandValue count) override;

    VQINDEX_ClassInfo info;

private:
    bool HoldsDatedStocks() const;
    ClassMenuGroup MenuGroup() const;
    void TakePublishedCopy();
    void SaveSoon();

    ClassCatalogue::Entry m_published;
    std::optional<SystemClassFileRecord> m_file;
    Timer m_saveTimer;
};

/// The file types of the class documents.
class CZelStockClass : public CVQRegistVQFileType {
public:
    void OnRegistFileType() override;
    void OnOpenVQKrvLQDRegistFile(const std::filesystem::path& path) override;
};

}  // namespace tt::quotes
