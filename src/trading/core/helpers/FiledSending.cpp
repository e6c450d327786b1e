/*
 * Lets an order go out only after its files are written. Send gives the files to the writer, whose
 * outcome is posted on to run either the send or the unfiled callback. The shared state admits one
 * sending at a time and tells a late outcome that the sender is gone.
 */
#include "trading/core/api/FiledSending.h"

#include "base/Format.h"
#include "base/WriteBehind.h"
#include "frameworkapi/ui/Application.h"

#include <atomic>
#include <mutex>

namespace tt::trading {

/// Shared with the files' hooks and the posted send, which may outlive the sender.
struct FiledSending::State {
    std::atomic<bool> waiting = false;
    std::atomic<bool> gone = false;
};

void WriteFilesBehind(std::vector<FileImage> files, std::function<void(const Status&)> done)
{
    // Each file tells once; the last to tell hands on the first failure, or success.
    struct Count {
        std::mutex mutex;
        std::size_t left = 0;
        Status outcome;
        std::function<void(const Status&)> done;
    };
    const auto count = std::make_shared<Count>();
    // The full count stands before the first write starts; counting up inside the loop could reach
    // zero early and call done too soon.
    count->left = files.size();
    count->done = std::move(done);
    if (files.empty()) {
        // Without files no hook would ever run, so success is told here, before the function
        // returns.
        count->done(Status());
        return;
    }
    for (FileImage& file : files)
        WriteBehind::Shared().Write(file.path, std::move(file.content), Durability::Synced, {},
                                    [count](const Status& written) {
                                        std::unique_lock lock(count->mutex);
                                        // The outcome starts as success and the first failure
                                        // replaces it; later failures find it failed and leave it.
                                        if (!written && count->outcome)
                                            count->outcome = written;
                                        if (--count->left > 0)
                                            return;
                                        const Status outcome = count->outcome;
                                        // Unlocked first, so that the callback does not run under
                                        // the mutex.
                                        lock.unlock();
                                        count->done(outcome);
                                    });
}

FiledSending::FiledSending() : FiledSending(WriteFilesBehind, PostToUiThread) {}

FiledSending::FiledSending(Writer write, Poster post)
    : m_write(std::move(write)), m_post(std::move(post)), m_state(std::make_shared<State>())
{
}

FiledSending::~FiledSending()
{
    // A posted outcome that finds this set runs neither callback, even if the files were written.
    m_state->gone = true;
}

bool FiledSending::Send(std::vector<FileImage> files, std::function<void()> send,
                        std::function<void(const std::string& reason)> unfiled)
{
    // Test and set are one step, so two calls cannot both pass. A refused call runs neither
    // callback.
    if (m_state->waiting.exchange(true))
        return false;
    m_write(std::move(files), [state = m_state, post = m_post, send = std::move(send),
                               unfiled = std::move(unfiled)](const Status& filed) mutable {
        post([state, filed, send = std::move(send), unfiled = std::move(unfiled)] {
            if (state->gone)
                return;
            // Cleared before the callbacks, so that either of them may start the next sending.
            state->waiting = false;
            if (filed)
                send();
            else
                unfiled(filed.Reason());
        });
    });
    return true;
}

bool FiledSending::Waiting() const
{
    return m_state->waiting;
}

std::string UnfiledNotice(std::string_view reason)
{
    return Format("持仓文件无法写入，委托未发出：%s", reason);
}

}  // namespace tt::trading
