#pragma once

// The installation's edition (`GetKrvOEM_Information`) whose wording the browser's menus and views follow.

namespace tt::profile {

/// The edition that names the keys in English ("用[Enter]键浏览链接信息") and follows main holders ("开始追踪" of a
/// "主力名").
inline constexpr int kTrackingEdition = 0x3000006;

}  // namespace tt::profile
