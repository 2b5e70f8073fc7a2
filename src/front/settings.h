// The settings of a run.  The command line is the whole configuration: there
// is no configuration file and no environment variable.
#pragma once

#include <string>

namespace quorvane {

inline constexpr int no_autostart = 32768;  // startline meaning "none"
inline constexpr int max_name = 10;         // a tape header name
inline constexpr int max_label = 16;        // a label name

extern int output_tap;    // 0 raw image, 1 TAP, 2 TZX
extern int fformat;       // 1 once -t has fixed the output form
extern int startline;     // auto-start line of the tape header
extern int autostart;     // labels mode: the first line number
extern int autoincr;      // labels mode: the step between line numbers
extern int use_labels;    // 1 in labels mode
extern std::string speccy_filename;  // at most 10 characters
extern std::string outfile;          // "-" is standard output
extern std::string infile;           // "-" is standard input
extern std::string startlabel;       // auto-start label, empty for none

/// Puts every setting back to its default.
void reset_settings();

}  // namespace quorvane
