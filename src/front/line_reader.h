// Reading the input listing one physical line at a time, through a buffer of
// our own so that a huge listing costs no more than reading it.
#pragma once

#include <cstddef>
#include <cstdio>

namespace quorvane {

/// Starts reading from f (the input stays owned by the caller).
void reader_open(std::FILE* f);

/// Reads characters up to and including the next LF, at most max of them,
/// into dst and puts a 0 byte behind them; like fgets with a size of max + 1,
/// but the count returned is exact even when the line holds NUL bytes.
/// Returns 0 at the end of the input; throws when the input cannot be read.
std::size_t reader_line(unsigned char* dst, std::size_t max);

/// Skips what is left of the current physical line, its LF included.
void reader_skip_line();

/// Skips the physical lines from here on that begin with '#', each up to
/// and including its LF; returns how many.
std::size_t reader_skip_comments();

/// Goes back to the start of the input; false when it cannot (a pipe).
bool reader_rewind();

}  // namespace quorvane
