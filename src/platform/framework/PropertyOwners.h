#pragma once

namespace tt {
class CVQDataChannelCtrl;
class CVQFocusObject;
}  // namespace tt

namespace tt::platform {

/// Closes the property window if it edits the fields of an owner that is going away.
void DropProperties(CVQDataChannelCtrl& owner);
void DropProperties(CVQFocusObject& owner);

}  // namespace tt::platform
