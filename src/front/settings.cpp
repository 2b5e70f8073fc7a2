#include "front/settings.h"

namespace quorvane {

int output_tap;
int fformat;
int startline;
int autostart;
int autoincr;
int use_labels;
std::string speccy_filename;
std::string outfile;
std::string infile;
std::string startlabel;

void reset_settings() {
  output_tap = 2;  // TZX, although the default name ends in .tap
  fformat = 0;
  startline = no_autostart;
  autostart = 10;
  autoincr = 2;
  use_labels = 0;
  speccy_filename.clear();
  outfile = "out.tap";
  infile.clear();
  startlabel.clear();
}

}  // namespace quorvane
