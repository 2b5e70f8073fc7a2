// The converter as it stands today, run through its process-wide
// variables; used by convert_listing alone, and gone once the library's
// quorvane::convert is there.  Kept apart because the old settings and the
// public header both define no_autostart.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace quorvane::tapebuilder::legacy {

struct run_settings {
  std::string name;
  int autostart;
  std::string autostart_label;
  bool labels;
  int label_start, label_step;
};

struct run_result {
  bool ok = false;
  std::string error;
  std::vector<unsigned char> program;
  int autostart = 0;
};

run_result convert(std::FILE* in, const run_settings& how);

}  // namespace quorvane::tapebuilder::legacy
