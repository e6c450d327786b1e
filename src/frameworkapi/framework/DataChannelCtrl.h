#pragma once

#include "frameworkapi/framework/CommandValue.h"
#include "frameworkapi/framework/SaveItems.h"

#include <filesystem>
#include <span>
#include <string_view>

namespace tt {

class CVQDocument;
class PropertyPages;
struct PropertyChange;
namespace platform {
class SavedState;
}

/// Posted or sent to a framework window, this message reaches `OnVQProcessor(wParam, lParam)`.
inline constexpr std::uint32_t WM_VQPROCESSOR = 0x401;

/// The part of every framework window, view and document that takes commands, keeps saved state and offers property
/// pages. On its own it reads and writes one settings file:
///
///     CVQDataChannelCtrl file(path);
///     file.RegisterSaveData(1, m_options);
///     file.RegisterSaveDataAddress(2, m_marks, 4096);
///     file.ReadRegistSaveData();
///
/// Without a file of their own, the blocks are kept by the nearest thing that has one: a window's by its view, a
/// document view's by its document, a dock view's by the user's document. A window that has registered blocks is saved
/// when it is destroyed and whenever its keeper is saved.
class TT_API CVQDataChannelCtrl {
public:
    CVQDataChannelCtrl();
    /// A channel on the file at that stored path.
    explicit CVQDataChannelCtrl(std::string_view fileName);
    CVQDataChannelCtrl(const CVQDataChannelCtrl&) = delete;
    CVQDataChannelCtrl& operator=(const CVQDataChannelCtrl&) = delete;
    virtual ~CVQDataChannelCtrl();

    /// Menu commands, accelerators and notices; true when handled. Unhandled menu commands go on to the parent.
    virtual bool OnVQProcessor(std::uint32_t /*command*/, CommandValue /*argument*/) { return false; }

    /// Queries and orders by name ("当前品种") or by number, between windows that do not know each other's class.
    virtual CommandValue GetVQData(std::string_view /*name*/, CommandValue = {}, CommandValue = {}) { return 0; }
    virtual CommandValue GetVQData(int /*kind*/, CommandValue = {}, CommandValue = {}) { return 0; }
    virtual CommandValue SetVQData(std::string_view /*name*/, CommandValue = {}, CommandValue = {}) { return 0; }
    virtual CommandValue SetVQData(int /*kind*/, CommandValue = {}, CommandValue = {}) { return 0; }

    /// Told to every window, and to every open document, when the interface language has changed.
    virtual void OnChangeLanguage() {}
    /// Told to every window when a user's document has opened, and before it closes.
    virtual void OnOpenUserDocument() {}
    virtual void OnCloseUserDocument() {}

    /// The document that this is, or is shown for; null in a dock view.
    CVQDocument* GetVQDocument();
    /// Marks that document as changed.
    void SetDocumentModify();

    /// Registers a plain value or a `std::string` as block `id`. It must outlive the registration.
    template <class T>
    void RegisterSaveData(int id, T& value, SaveClass kind = SaveClass::State)
    {
        RegisterSaveItems(id, kind, [id, &value](SaveItems& items) { items.Item(id, value); });
    }

    /// Registers an array of plain records, of which at most `most` are restored.
    template <PlainData T>
    void RegisterSaveDataAddress(int id, std::vector<T>& values, std::size_t most = kAnyCount,
                                 SaveClass kind = SaveClass::State)
    {
        RegisterSaveItems(id, kind, [id, most, &values](SaveItems& items) { items.Item(id, values, most); });
    }

    /// Registers a record with texts or arrays inside; `describe(SaveItems&, T&)` names its items.
    template <class T, class Describe>
    void RegisterSaveDataStruct(int id, T& record, Describe describe, SaveClass kind = SaveClass::State)
    {
        RegisterSaveItems(id, kind, [id, describe, &record](SaveItems& items) { items.Record(id, record, describe); });
    }

    /// Registers a vector or deque of such records.
    template <class Container, class Describe>
    void RegisterSaveDataStruct(int id, Container& records, std::size_t most, Describe describe,
                                SaveClass kind = SaveClass::State)
    {
        RegisterSaveItems(id, kind, [=, &records](SaveItems& items) { items.Records(id, records, most, describe); });
    }

    /// The general form: `exchange` names item `id`, and runs for every save and read. Replaces a block of that id.
    void RegisterSaveItems(int id, SaveClass kind, std::function<void(SaveItems&)> exchange);
    /// Forgets one block, or all of them.
    void UnregisterSaveData(int id = -1);

    /// Gives the channel a file of its own, by stored path.
    void SetSaveDataFileName(std::string_view fileName, std::string_view title = "设置文件");
    const std::string& GetSaveDataFileName() const;
    /// The same for a file that the user chose. It may lie anywhere, and is left alone when it cannot be read.
    void SetChosenSaveDataFile(const std::filesystem::path& file, std::string_view title = "设置文件");

    /// Restores the blocks from the own file, else from the keeper. False, with nothing changed, when nothing is
    /// stored. A damaged file is reported and kept aside as "<name>.damaged".
    bool ReadRegistSaveData();
    /// Restores the blocks from the bytes of a save-data file.
    bool RestoreSaveData(std::span<const std::uint8_t> image);
    /// Calls `OnBeforeSaveRegistSaveData`, then writes the own file, else hands the blocks to the keeper.
    /// A failed write is reported.
    bool SaveRegistSaveData();

    /// Restores the blocks from the keeper, even when the channel has a file.
    bool ReadRegistSaveDataFromFrame();
    /// Hands the blocks to the keeper as they are, without the hook.
    void SaveRegistSaveDataToFrame();

    /// Writes the fonts, colours and settings of this channel and the windows below it as a display scheme (".aim").
    bool SaveSchemeData(const std::filesystem::path& file);
    /// Applies such a file, or the same blocks of a document's file; `OnAfterReadRegistSaveData(true)` follows.
    bool ReadSchemeData(const std::filesystem::path& file);

    virtual void OnBeforeSaveRegistSaveData() {}
    /// After blocks were restored; `partial` when they came from a display scheme.
    virtual void OnAfterReadRegistSaveData(bool /*partial*/) {}

    /// Builds the property pages; false when there are none.
    virtual bool OnSetPropertyInfo(PropertyPages&) { return false; }
    /// The user has edited a value in place.
    virtual void OnChangePropertyItemInfo(const PropertyChange&) {}
    /// Opens the property window on this channel's pages.
    void ActivePropertyPage(int page = 0, int group = 0);
    /// Builds the pages anew if they are showing.
    void UpdatePropertyInfo();

private:
    friend class platform::SavedState;
    std::unique_ptr<platform::SavedState> m_saved;
};

}  // namespace tt
