#pragma once

// The dark, compact look of the main frame. It is put on the frame's own parts only: the views keep the ordinary one.

#include "frameworkapi/framework/MainFrame.h"

#include <functional>

class QDockWidget;
class QPoint;
class QMainWindow;
class QTabBar;
class QWidget;

namespace tt::platform {

void DressMainWindow(QMainWindow& window);
void DressTabs(QTabBar& tabs);
void DressBar(QWidget& bar);
/// Gives the dock a slim title bar with its title and buttons to float and close it. A right click on the bar calls
/// `titleMenu` with the point on the screen; the float button calls `toggleFloating`, or floats or docks the dock.
void DressDock(QDockWidget& dock, std::function<void(QPoint)> titleMenu = {},
               std::function<void()> toggleFloating = {});
/// A flat button with a cross, for a tab.
QWidget* MakeCloseButton(const std::function<void()>& clicked);
/// The float and close buttons of a dock's title, for the tab of a view that floats from it.
QWidget* MakeFloatAndCloseButtons(const std::function<void()>& floatIt, const std::function<void()>& close);
/// Takes another look: the frame and every part of it that was dressed, also those that float.
void SetFrameLook(FrameScheme scheme, QMainWindow& window);
/// Keeps the frame's colours from reaching a view and its controls.
void ShieldFromFrameLook(QWidget& view);

}  // namespace tt::platform
