// How a run ended (quorvane/spectrum.h: ending, describe, exit_status),
// and the report codes as the ROM keeps them.
#pragma once

#include "quorvane/spectrum.h"

namespace quorvane::spectrum {

/// The report code that ERR_NR stands for: it holds the code less one, and
/// OpenSE sets bit 7 as well.
char report_code(unsigned char err_nr);

}  // namespace quorvane::spectrum
