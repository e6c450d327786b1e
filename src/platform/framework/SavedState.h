#pragma once

#include "common/SaveDataFile.h"
#include "frameworkapi/framework/DataChannelCtrl.h"

#include <map>

namespace tt::platform {

/// The registered blocks of one channel, and where they are kept.
///
/// A channel with a file is a root. Every other has a keeper, and its blocks lie in the nearest root under a path made
/// of the keys on the way ("view/1:CVQPLXChartView/90:CVQWndKChart"). They stay there while its window does not exist.
class SavedState {
public:
    explicit SavedState(CVQDataChannelCtrl& owner) : m_owner(owner) {}
    static SavedState& Of(CVQDataChannelCtrl& channel) { return *channel.m_saved; }
    /// The user's document: the root of all that has no other.
    TT_API static CVQDataChannelCtrl& UserRoot();

    void Register(int id, SaveClass kind, std::function<void(SaveItems&)> exchange);
    void Unregister(int id);

    /// Turns to another file, or to none, and forgets what was kept for the previous one.
    void SetFile(std::string_view name, std::string_view title, const Path& chosen = {});
    /// Follows the file to its new name.
    void FileRenamed(std::string_view name) { m_fileName = name; }
    const std::string& FileName() const { return m_fileName; }
    bool HasFile() const { return !m_fileName.empty(); }

    /// Names the keeper of a channel that is not simply a child of one. The keeper must outlive its use.
    void SetKeeper(CVQDataChannelCtrl& keeper, std::string key);
    /// Null for the user's document.
    CVQDataChannelCtrl* Keeper() const;

    /// From the quit on, every file's save is handed to the writer behind, and a content that the quit handed over for
    /// the file already is not handed over again: the window goes on while the disk takes its time, and the frame
    /// waits for the writer once its window is gone. True when this call began the quit.
    TT_API static bool BeginQuit();
    /// Ends that, for a quit that the user took back or that is over.
    TT_API static void EndQuit();
    /// Serves the window until what the quit handed over is on disk; false when a file could not be written.
    TT_API static bool WaitForQuitSaves();
    /// The same hand-over for a save of everything that the user asks for, which the window does not wait for: false,
    /// and nothing changes, while a quit or another such save is under way.
    TT_API static bool BeginHandOver() { return BeginQuit(); }
    /// Ends it; `landed` hears on the window thread, once what it handed over is on disk, whether all was written.
    TT_API static void EndHandOver(std::function<void(bool written)> landed);

    bool ReadFile();
    /// Writes the file now, after what was handed over to be written behind for it; in the quit, behind.
    bool WriteFile();
    /// Hands the file's content over to be written behind, for saves timed after a change: the window thread does not
    /// wait for the disk. A failure is reported on the window thread, and then `failed` runs there; `saved` runs there
    /// once the file holds the content (or a newer one). Both run also when the channel is gone: see `Life()`.
    bool WriteFileBehind(std::function<void()> failed, std::function<void()> saved = {});
    /// The same, and `lost` hears on the window thread, after the failure is told, what the file was to hold: for a
    /// channel that is gone by then, and comes back with it.
    bool WriteFileBehind(std::function<void()> failed, std::function<void()> saved,
                         std::function<void(const Bytes&)> lost);
    /// Follows the file to a new name, which the writer behind moves it to with the channel's content; a failure is
    /// reported on the window thread, and then `failed` runs there. False when the file must not be overwritten.
    bool MoveFileBehind(std::string_view name, std::function<void()> failed);
    /// Read in place of the file until the next save: what a save behind could not write.
    void HoldUnwritten(Bytes content) { m_unwritten = std::move(content); }
    /// Held while the channel lives, for what is told later.
    std::weak_ptr<bool> Life() const { return m_life; }
    bool ReadFromKeeper();
    void HandToKeeper();
    void Restore(const SaveDataBlocks& blocks);
    /// Saves a window's blocks without being asked; never into a file that its owner has not read.
    void SaveUnasked();

    bool WriteScheme(const Path& file);
    bool ReadScheme(const Path& file);

    /// Whether the owner's property pages were ever shown.
    bool showedProperties = false;

private:
    struct Block {
        SaveClass kind;
        std::function<void(SaveItems&)> exchange;
    };
    using Kept = std::map<std::string, SaveDataBlocks>;
    struct Place {
        SavedState* root;
        std::string path;
    };

    bool IsRoot() const { return HasFile() || &m_owner == &UserRoot(); }
    Path RealPath() const { return m_chosenFile.empty() ? DataPath(m_fileName) : m_chosenFile; }
    std::string Key() const;
    Place Locate() const;
    /// The root, and the start of the paths, of the channels below this one.
    Place PlaceOfDependants();
    Kept& KeptBlocks();
    std::optional<SaveDataFile> Load();
    /// What the file is to hold; nothing for a file that must not be overwritten.
    std::optional<SaveDataFile> Compose();
    SaveDataBlocks Snapshot(bool schemeOnly = false) const;
    std::vector<SavedState*> LiveDependants();
    void CollectDependants();

    CVQDataChannelCtrl& m_owner;
    std::map<int, Block> m_blocks;
    std::string m_fileName;
    std::string m_title;
    Path m_chosenFile;
    CVQDataChannelCtrl* m_keeper = nullptr;
    std::string m_key;
    std::optional<Kept> m_kept;  ///< loaded on first use
    bool m_keepsOthers = false;
    bool m_fileWasRead = false;
    bool m_fileUnreadable = false;  ///< and could not be moved aside, so it must not be overwritten
    std::optional<Bytes> m_unwritten;
    /// Tells a failure to write behind whether the channel still lives.
    std::shared_ptr<bool> m_life = std::make_shared<bool>();
};

}  // namespace tt::platform
