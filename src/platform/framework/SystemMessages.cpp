// The system messages that resources raise for the user to open.

#include "base/Files.h"
#include "base/Paths.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Desktop.h"

#include <map>
#include <mutex>

namespace tt {

namespace {

struct MessageKind {
    std::string button;
    std::string sound;
};

struct Registry {
    std::mutex lock;
    // Keyed by resource and name, so two resources can use the same name without clashing.
    std::map<std::pair<std::string, std::string>, MessageKind, std::less<>> kinds;
};

Registry& Kinds()
{
    static Registry registry;
    return registry;
}

/// The registered name that a message's name begins with.
std::string_view KindOf(std::string_view name)
{
    // Without a semicolon, find gives npos and the whole name is the kind; "Alarm;42" gives
    // "Alarm".
    return name.substr(0, name.find(';'));
}

}  // namespace

void RegistSystemMessage(std::string_view resource, std::string_view name, std::string_view button,
                         std::string_view sound)
{
    const std::scoped_lock lock(Kinds().lock);
    // Registering the same pair again replaces its button and sound.
    Kinds().kinds[{std::string(resource), std::string(name)}] = {std::string(button), std::string(sound)};
}

bool SetSystemMessage(std::string_view resource, SystemMessage message)
{
    // Copied out under the lock, so that neither the sound nor the notice is started while it is
    // held.
    MessageKind kind;
    {
        const std::scoped_lock lock(Kinds().lock);
        const auto found = Kinds().kinds.find(std::pair(std::string(resource), std::string(KindOf(message.name))));
        if (found == Kinds().kinds.end())
            return false;
        kind = found->second;
    }
    if (const auto sound = ResolvePath(kind.sound); !kind.sound.empty() && sound && FileExists(*sound))
        PlaySoundFile(*sound);
    // Title and text are copies, taken before the message is moved into the callback below.
    const std::string title(KindOf(message.name));
    const std::string text = message.text.empty() ? message.name : message.text;
    ShowSystemMessageInfo(text, title, 8000, kind.button,
                          [resource = std::string(resource), message = std::move(message)] {
                              // The resource is looked up by name only when the callback runs, so
                              // no pointer is held meanwhile; if none is found, nothing happens.
                              if (CVQResource* owner = GetResourceClass(resource))
                                  owner->OnProcessSystemMessage(message);
                          });
    return true;
}

}  // namespace tt
