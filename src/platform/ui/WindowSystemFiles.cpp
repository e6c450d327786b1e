/*
 * Loads key compositions and cursor images through the system's own libraries and frees them at
 * once, since the reading itself is what is wanted. The cursor theme is looked up separately, so
 * that its result can be passed to the reading as a plain value.
 */
#include "platform/ui/WindowSystemFiles.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xcursor/Xcursor.h>
#include <xkbcommon/xkbcommon-compose.h>

#include <cstdlib>
#include <string_view>

namespace tt::platform {

void ReadKeyCompositions(const std::string& locale)
{
    const char* chosen = std::getenv("QT_IM_MODULE");
    // Unset, empty and "compose" all go on to the reading; any other value ends here.
    if (chosen && *chosen && std::string_view(chosen) != "compose")
        return;
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context)
        return;
    xkb_compose_table_unref(xkb_compose_table_new_from_locale(context, locale.c_str(), XKB_COMPOSE_COMPILE_NO_FLAGS));
    xkb_context_unref(context);
}

CursorTheme ChosenCursorTheme()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    // Without an X11 connection the name comes from the environment and the size is 24.
    const char* name = display ? XcursorGetTheme(display) : std::getenv("XCURSOR_THEME");
    return {.name = name ? std::optional<std::string>(name) : std::nullopt,
            .size = display ? XcursorGetDefaultSize(display) : 24};
}

void ReadCursors(const CursorTheme& theme)
{
    static constexpr const char* kShapes[] = {
        "default",     "text",        "pointer",    "col-resize", "row-resize", "ew-resize",   "ns-resize",
        "nesw-resize", "nwse-resize", "all-scroll", "wait",       "crosshair",  "not-allowed", "copy",
    };
    // A null name makes Xcursor look in its default theme.
    for (const char* shape : kShapes)
        XcursorImagesDestroy(XcursorLibraryLoadImages(shape, theme.name ? theme.name->c_str() : nullptr, theme.size));
}

}  // namespace tt::platform
