#pragma once

#include "quotes/hub/classes/documents/StockClass.h"
#include "quotes/hub/classes/fields/BlockMarkTable.h"
#include "quotes/hub/classes/model/ClassSettings.h"
#include "quotes/hub/classes/views/ClassTrees.h"
#include "quotes/hub/service/ServicePart.h"

#include <atomic>
#include <future>
#include <mutex>

namespace tt::quotes {

/// The class resource: it lists the class documents, keeps their member tables current and answers for them.
///
/// Documents are edited on the window thread, and so is everything here unless it says otherwise. Each change ends
/// with a new `ClassCatalogue`, which is all that other threads see.
class CVQPLXIndex : public CVQResource {
public:
    CVQPLXIndex();
    ~CVQPLXIndex() override;

    /// The one resource, or null.
    static CVQPLXIndex* Instance();

    /// The open documents, in the order of the trees.
    const std::vector<CPimStockClass*>& Documents() const { return m_documents; }
    /// The document that holds the class, or null.
    CPimStockClass* FindClassDocument(const ClassType& type) const;
    /// The first document of that name, or null.
    CPimStockClass* FindClassDocument(std::string_view name) const;

    /// Lists a document that its owner keeps alive. False when its id is taken and stays so.
    bool AddClassDocument(CPimStockClass& document);
    /// Lists a document that the program made, and keeps it.
    bool AdoptClassDocument(std::unique_ptr<CPimStockClass> document);
    /// Takes a document off the list.
    void RemoveClassDocument(CPimStockClass& document);
    /// Closes a document of the framework's, or deletes an adopted one.
    bool CloseClassDocument(CPimStockClass& document);
    /// Rebuilds a changed document and all that follows from it; false when it is not listed.
    bool UpdateClassDocument(CPimStockClass& document);
    /// Takes over the user's order of the documents, after `MoveVQDocument`.
    void SortClassDocument();
    /// Loads a delivered class file, in place of an earlier version of it.
    bool LoadClassFile(const std::filesystem::path& file);
    /// Looks all members up again.
    void ResetClassStockRecord();
    /// Looks up the members of the user's own document with that id now, on the window thread, if they are still
    /// waiting for the first screen to be drawn: that screen may show the document, its members' marks or its columns.
    /// What a combination takes from other classes follows, since its members are worked out at once.
    void LookUpMembersNow(const GUID& id) { LookUpEarly(id, false); }
    /// The same for a class whose members are to be shown, which may also be a delivered one.
    void LookUpShownMembersNow(const GUID& id) { LookUpEarly(id, true); }
    /// The new day's recalculation of the block indexes, if the user wants it: by the manager, which may have yet to
    /// be made.
    void RecalculateBlockIndexesDaily();

    /// The user's settings, on any thread.
    ClassSettings Settings() const;
    /// Replaces and saves them.
    void SetSettings(const ClassSettings& settings);
    /// The trees that show the classes.
    ClassTrees& Trees() { return m_trees; }
    /// The marks of the settings, ready to be asked.
    BlockMarkTable& Marks() { return m_marks; }

    /// Runs `work` on the window thread: at once there, and later from any other unless the user has gone by then.
    void OnWindowThread(std::function<void()> work);

    CommandValue ResourceData(const ResourceCommand& command) override;
    bool OnCreate() override;
    void OnOpenUserDocument() override;
    void OnAfterOpenUserDocument() override;
    void OnBeforeCloseUserDocument() override;
    void OnCloseUserDocument() override;

private:
    friend std::shared_ptr<const ClassCatalogue> Catalogue();

    /// What can be out of date beside the member tables.
    enum Stale : unsigned { StaleMembers = 1, StaleSystemClasses = 2, StaleClassFiles = 4 };

    void AddUpkeepCommands();
    bool ResolveIdClash(CPimStockClass& document) const;
    void RequestRefresh(Stale stale);
    void Refresh();
    /// Lists the documents that `adds` adds, and sorts and publishes them once all are in, without those it drops.
    void AddTogether(const std::function<void()>& adds);
    void DropAdopted(const std::function<bool(const CPimStockClass&)>& unwanted);
    void ReCreateSystemClassTree();
    void ReloadSystemClass();
    bool AdoptClassFile(std::optional<CPimStockClass::ClassDefinitionFile> file);
    void AfterChange(std::int32_t kind);
    void RebuildDerived(bool deliveredToo);
    void SetVQIndexClassTable(bool system);
    void Publish(bool renumbered = true);
    void LookUpWaitingMembers();
    void LookUpEarly(const GUID& id, bool delivered);
    void MakeManager();

    std::vector<CPimStockClass*> m_documents;
    std::vector<std::unique_ptr<CPimStockClass>> m_adopted;
    ClassTrees m_trees;
    BlockMarkTable m_marks;
    CommandTable m_commands;
    bool m_userPresent = false;
    bool m_documentsOpen = false;   ///< while documents come or go in bulk, what follows from them waits
    bool m_addingTogether = false;  ///< documents are being added that are sorted in once all are there
    int m_menuGeneration = 0;
    /// The documents have their classes' names and types, but the members are yet to be looked up.
    bool m_membersWaiting = false;
    /// The documents whose members were looked up while the others' were waiting.
    std::vector<GUID> m_lookedUpEarly;
    /// How many of those are being looked up now.
    int m_lookingUpEarly = 0;
    /// A daily recalculation was asked for before the manager was made.
    bool m_recalculationWaiting = false;
    std::atomic<unsigned> m_stale = 0;
    /// The delivered class files, read beside the rest of the start for the first user's documents.
    std::future<std::vector<CPimStockClass::ClassDefinitionFile>> m_classFilesAhead;
    std::atomic<bool> m_classFilesChanged = false;

    mutable std::recursive_mutex m_lock;  ///< guards the two below; nothing else is called under it
    std::shared_ptr<const ClassCatalogue> m_catalogue;
    ClassSettings m_settings;
};

/// The class resource, which outlives the documents and windows.
CVQPLXIndex& Classes();

/// Tells the chart module that the class documents have changed.
void RefreshChartDocumentTree();

}  // namespace tt::quotes
