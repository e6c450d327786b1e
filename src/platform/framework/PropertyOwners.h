#pragma once

namespace tt {
class CVQDataChannelCtrl;
class CVQFocusObject;
class CWnd;
}  // namespace tt

namespace tt::platform {

/// Closes the property window if it edits the fields of an owner that is going away.
void DropProperties(CVQDataChannelCtrl& owner);
void DropProperties(CVQFocusObject& owner);
/// The same for the window and every window in it: their settings go with a view that the user closes.
void DropPropertiesWithin(CWnd& window);

}  // namespace tt::platform
