#pragma once

// The disk as a test holds it, for the desks that send a wave only once its files are written: what it is handed
// waits until the test lets it go, and is not written while the test says why.

#include "base/Files.h"
#include "trading/core/api/FiledSending.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tt::test {

class HeldDisk {
public:
    /// A disk that holds what it is handed, or, not `held`, writes it at once until the test holds it.
    explicit HeldDisk(bool held = true) : held(held) {}

    /// The writer that a desk takes in place of the program's.
    trading::FiledSending::Writer Writer()
    {
        return [this](std::vector<trading::FileImage> files, std::function<void(const Status&)> done) {
            auto write = [this, files = std::move(files), done = std::move(done)] {
                if (failure)
                    return done(Failure{*failure});
                Status outcome;
                for (const trading::FileImage& file : files)
                    if (Status written = ReplaceFile(file.path, file.content); !written && outcome)
                        outcome = written;
                done(outcome);
            };
            if (held)
                m_waiting.push_back(std::move(write));
            else
                write();
        };
    }

    /// Writes what waits, in the order it came; what comes after waits again while the disk is held.
    void Release()
    {
        for (auto& write : std::exchange(m_waiting, {}))
            write();
    }

    /// How many handings wait.
    std::size_t Waiting() const { return m_waiting.size(); }

    bool held;
    std::optional<std::string> failure;  ///< why the disk writes nothing

private:
    std::vector<std::function<void()>> m_waiting;
};

}  // namespace tt::test
