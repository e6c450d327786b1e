// The plug-ins whose windows the first screen does not show, opened after it. The list marks them; a library that the
// last start described waits, and whatever asks for one of its resources or views opens it (and those listed before
// it) at once, on the window thread.
#pragma once

#include <string_view>
#include <vector>

namespace tt {
struct PluginFailure;
}

namespace tt::platform {

/// Registers the marked libraries that cannot wait, one after the other, and keeps what each registered for the next
/// start. After the resources have started.
void StartMarkedPlugins(std::vector<PluginFailure>& failures);

/// Keeps what the marked libraries that this start registered offered as the user's documents opened.
void DescribeMarkedPlugins();

/// Whether a waiting library registers the resource; it is then open, with those before it. Off the window thread
/// the opening is only posted.
bool OpenWaitingPluginOf(std::string_view resource);
/// The same for a library that offers the view.
bool OpenWaitingPluginOfView(int viewId);
/// Opens every library that still waits, for whatever lists all resources, views or menus.
void OpenWaitingPlugins();
/// Opens them one a turn of the event loop once the first screen has been drawn.
void OpenWaitingPluginsAfterFirstScreen();
/// The user's documents close: the libraries that still wait have nothing to close, and wait for the next first screen.
void KeepPluginsWaiting();

}  // namespace tt::platform
