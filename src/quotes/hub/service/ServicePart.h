#pragma once

#include "frameworkapi/framework/TypedCommand.h"

#include <unordered_map>

namespace tt::quotes {

/// Command ids and what answers them: `commands.insert(CanRefresh.Serve([this] { return IsConnected(); }))`.
using CommandTable = std::unordered_map<std::uint32_t, CommandHandler>;

/// An item of the service's main-frame menu, as a command id.
enum class DataMenu : std::uint32_t {
    SetService = 0xF666E002,
    StartService = 0xF666E003,
    TransferView = 0xF666E009,
    Translate = 0xF666E00C,
    SaveDynData = 0xF666E013,
};

/// A share of the data service with commands, windows and threads of its own, such as the feed or the history jobs.
///
/// Parts are made once the markets are open, by `CROZUVUver::AddParts`, and destroyed before the engine. They hear
/// of an opening in that order, and of a closing in the reverse. All calls come on the window thread.
class ServicePart {
public:
    virtual ~ServicePart() = default;

    /// Adds the commands that this part answers. Called once, before any command arrives.
    virtual void AddCommands(CommandTable&) {}
    /// All parts exist, and so does the main frame if the program has one.
    virtual void OnCreate() {}
    /// The login answer, or null when working offline.
    virtual void OnVQKrvServerSet(const CKrvNode*) {}
    /// The place to offer dock views.
    virtual void OnOpenUserDocument() {}
    /// The user's documents and views are there.
    virtual void OnAfterOpenUserDocument() {}
    /// Disconnects, and cancels and joins its threads: the day's data are saved right afterwards.
    virtual void OnCloseUserDocument() {}
    /// The program is about to save all and end, or takes that back: see CVQResource::OnBeginQuit().
    virtual void OnBeginQuit() {}
    virtual void OnCancelQuit() {}
    /// A market's day is about to be written to its file, changed or not. A part may write it, and tells whether it
    /// did; the service then writes only what is still unsaved after.
    virtual bool OnSaveMarket(int /*market*/) { return false; }
};

}  // namespace tt::quotes
