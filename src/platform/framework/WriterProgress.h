#pragma once

namespace tt {
class CWnd;
}

namespace tt::platform {

/// Serves the window thread until the program's writer has put on disk all that was handed over to it. Once that has
/// taken longer than a moment, "请稍候..." shows over `owner`, as the day's save does, and its bar moves on as the
/// writer makes each step, so that the last files of a quit, which land after the windows are gone, are seen landing.
void ShowWriterProgressUntilIdle(CWnd* owner);

}  // namespace tt::platform
