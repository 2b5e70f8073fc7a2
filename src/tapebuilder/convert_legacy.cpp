#include "tapebuilder/convert_legacy.h"

#include "front/buffers.h"
#include "front/diag.h"
#include "front/driver.h"
#include "front/labels.h"
#include "front/settings.h"

namespace quorvane::tapebuilder::legacy {

// Set the variables as the command line would, run the passes and take the
// image.  The warnings still go to stderr directly.
run_result convert(std::FILE* in, const run_settings& how) {
  run_result r;
  try {
    reset_settings();
    reset_labels();
    speccy_filename = how.name.substr(0, max_name);
    startline = how.autostart;
    startlabel = how.autostart_label;
    use_labels = how.labels;
    autostart = how.label_start;
    autoincr = how.label_step;
    std::size_t length = translate_input(in);
    r.program.assign(filebuf.begin(), filebuf.begin() + static_cast<std::ptrdiff_t>(length));
    r.autostart = startline;
    r.ok = true;
  } catch (const fatal_error& e) {
    r.error = e.what();
  }
  return r;
}

}  // namespace quorvane::tapebuilder::legacy
