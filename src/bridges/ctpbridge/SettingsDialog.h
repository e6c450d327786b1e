#pragma once

namespace tt::ctpbridge {

/// "中间件设置": edits a copy of the live settings; OK puts what the user changed in force and saves it. True for OK.
bool RunSettingsDialog();

}  // namespace tt::ctpbridge
