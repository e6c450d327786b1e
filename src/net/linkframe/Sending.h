#pragma once

// What both ends of a link do with a processor's message: frame it at once into a buffer of the sending thread's,
// or frame it for a sending worker's queue.

#include "net/linkframe/api/Frame.h"

#include <memory>

namespace tt::linkframe {

/// Frames `payload` and hands the frame to `write` at once. Gives the payload's length once written, what `write`
/// gave when it wrote nothing, or -1 for a frame too long to send.
template <class Write>
int SendFramed(ProcessorId id, ByteView payload, int flags, Write&& write)
{
    // The transport copies what it is given, so one buffer a thread serves every frame sent at once.
    thread_local Bytes frame;
    BuildFrameInto(frame, id, payload, flags);
    if (frame.size() > kMostFrameBytes)
        return -1;
    const int written = write(ByteView(frame));
    return written <= 0 ? written : static_cast<int>(payload.size());
}

/// The frame for a sending worker's queue; nothing when it is too long to send.
inline std::shared_ptr<const Bytes> FrameToQueue(ProcessorId id, ByteView payload, int flags)
{
    Bytes frame = BuildFrame(id, payload, flags);
    return frame.size() > kMostFrameBytes ? nullptr : std::make_shared<const Bytes>(std::move(frame));
}

}  // namespace tt::linkframe
