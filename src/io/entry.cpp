/*
 * Runs body and turns a fatal error into a status; cannot_try derives from fatal_error, so its
 * handler must come first to be reached.
 */
#include "io/entry.h"

#include <cstdio>

#include "core/diag.h"
#include "io/messages.h"

namespace quorvane::io {

int entered(program_io& io, std::string_view program, const std::function<int()>& body) {
  io.program = program;
  try {
    return body();
  } catch (const cannot_try& e) {
    std::fputs(e.what(), io.err);
    return not_tried;
  } catch (const fatal_error& e) {
    std::fputs(e.what(), io.err);
    return input_at_fault;
  }
}

}  // namespace quorvane::io
