// A long report made in pieces side by side and written in order: each
// thread makes its piece into a block of its own, reused, and a piece's
// bytes go out once every piece before it is out, so the report reads as
// if one thread had made it, and memory stays a few blocks a thread
// however long it is.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "base/stream_output.h"

namespace dugout {

// make(piece, worker, into) for pieces 0 to pieces - 1, shared out to
// `workers` threads (run_workers: `worker` is the thread's number, for
// buffers of its own); what each writes onto `into` reaches write(bytes)
// in piece order, from one thread at a time, never empty. A thread has a
// few blocks: a piece that ends before its turn waits in its block while
// the thread makes the next. A piece whose output outgrows its block waits
// there for its turn, then goes on writing straight out.
//
// A failure (what make or write throws) stops every piece after the one
// that failed, once each piece before it is written; the failure of the
// earliest piece is then thrown again.
using MakePiece = std::function<void(std::size_t piece, int worker, StreamOutput& into)>;
void write_in_order(std::size_t pieces, int workers, const MakePiece& make,
                    const std::function<void(std::string_view bytes)>& write);

}  // namespace dugout
