/*
 * Holds the caller while the shared writer works through its queue, pumping messages so that
 * windows keep responding. A first, short wait returns without showing a window if the writer goes
 * idle in time. Otherwise a modeless box opens, and a second wait polls the writer's counts to
 * move the bar until the writer is idle.
 */
#include "platform/framework/WriterProgress.h"

#include "base/WriteBehind.h"
#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/ui/Application.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

namespace tt::platform {

namespace {

/// Writes that end sooner show nothing.
constexpr std::chrono::milliseconds kUnseenWait{100};

}  // namespace

void ShowWriterProgressUntilIdle(CWnd* owner)
{
    WriteBehind& writer = WriteBehind::Shared();
    if (PumpMessagesUntil([&] { return writer.Idle(); }, static_cast<int>(kUnseenWait.count())))
        return;
    // Steps finished before the box opened don't count: with 40 done here, and later 43 done and 2
    // left, the bar stands at 3 of 5.
    const std::uint64_t before = writer.Counted().done;
    // Declared before the dialog that holds it, so it is destroyed after it.
    CVQProgress bar;
    CVQDialog box("请稍候...", [&](Form& form) {
        form.Row().Label("正在保存文件，请稍候......");
        form.Row().Window(bar, {320, 0});
    });
    box.SetButtons({}, {});
    box.ShowModeless(owner);
    std::pair<int, int> shown;
    PumpMessagesUntil(
        [&] {
            const WriteBehind::Progress progress = writer.Counted();
            const auto done = static_cast<int>(progress.done - before);
            // Full only as it goes: the writer's last step is made a moment before it is idle.
            const int left = std::max(static_cast<int>(progress.left), 1);
            // The total is at least 1, so the first pass differs from the initial 0 of 0 and sets
            // the bar; later passes touch it only when a count has changed.
            if (const std::pair now{done, done + left}; now != shown) {
                shown = now;
                bar.SetPos(now.first, now.second);
            }
            return writer.Idle();
        },
        std::numeric_limits<int>::max());
    box.DestroyWindow();
}

}  // namespace tt::platform
