// An empty file is made without handing the C library a null pointer (an
// empty text may have no address, and the test binaries' fwrite refuses
// one): through a temporary file renamed into place, and in place on a
// device.
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "io/program_io.h"
#include "list/files.h"
#include "support/process.h"

namespace {

TEST(EmptyFile, MadeWithoutANullPointer) {
  test::temp_dir dir;
  quorvane::io::program_io io;
  std::string name = (dir / "empty.bas").string();
  test::write_file(name, "an earlier listing");
  quorvane::list::write_output(name, std::string_view{}, io);
  EXPECT_EQ(test::read_file(name), "");
  quorvane::list::write_output((dir / "new.bas").string(), std::string_view{}, io);
  EXPECT_TRUE(std::filesystem::exists(dir / "new.bas"));
  EXPECT_EQ(std::filesystem::file_size(dir / "new.bas"), 0u);
  quorvane::list::write_output("/dev/null", std::string_view{}, io);
}

}  // namespace
