#include "saver_cmdline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace {

struct Case {
  const char* line;
  SaverSwitch mode;
  std::uintptr_t window;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << (c.line ? c.line : "(null)");
}

class ParseSaverCommandLineTest : public testing::TestWithParam<Case> {};

TEST_P(ParseSaverCommandLineTest, GivesModeAndWindow) {
  const Case& c = GetParam();
  const SaverCommand command = ParseSaverCommandLine(c.line);
  EXPECT_EQ(command.mode, c.mode);
  EXPECT_EQ(command.window, c.window);
}

INSTANTIATE_TEST_SUITE_P(Switches, ParseSaverCommandLineTest,
                         testing::Values(Case{"zentrel.scr /s", SaverSwitch::Run, 0},
                                         Case{"zentrel.scr -S", SaverSwitch::Run, 0},
                                         Case{"zentrel.scr /S", SaverSwitch::Run, 0},
                                         Case{"zentrel.scr /c", SaverSwitch::Settings, 0},
                                         Case{"zentrel.scr /C", SaverSwitch::Settings, 0},
                                         Case{"zentrel.scr /c:1234", SaverSwitch::Settings, 1234},
                                         Case{"zentrel.scr /c 1234", SaverSwitch::Settings, 1234},
                                         Case{"zentrel.scr /p 1234", SaverSwitch::Preview, 1234},
                                         Case{"zentrel.scr -P 77", SaverSwitch::Preview, 77},
                                         Case{"zentrel.scr /a 1234", SaverSwitch::ChangePassword, 1234},
                                         Case{"zentrel.scr /A", SaverSwitch::ChangePassword, 0},
                                         Case{"zentrel.scr /t", SaverSwitch::Test, 0},
                                         Case{"zentrel.scr -T 55", SaverSwitch::Test, 0},
                                         Case{"zentrel.scr", SaverSwitch::Settings, 0},
                                         Case{"zentrel.scr ", SaverSwitch::Settings, 0},
                                         Case{"", SaverSwitch::Settings, 0},
                                         Case{nullptr, SaverSwitch::Settings, 0}));

INSTANTIATE_TEST_SUITE_P(
    OddInput, ParseSaverCommandLineTest,
    testing::Values(
        // The quoted program path may hold dashes and slashes; they are not switches.
        Case{"\"C:\\my-saver\\x/y.scr\" /p 12", SaverSwitch::Preview, 12},
        Case{"\"C:\\my-saver\\x.scr\"", SaverSwitch::Settings, 0},
        // An unterminated quote swallows the rest of the line as the path.
        Case{"\"C:\\a.scr /s", SaverSwitch::Settings, 0}, Case{"\"", SaverSwitch::Settings, 0},
        // An unquoted path ends at its first blank: a slash inside it is no switch.
        Case{"a.scr   /p 9", SaverSwitch::Preview, 9}, Case{"C:/a.scr -p 9", SaverSwitch::Preview, 9},
        Case{"C:/a.scr", SaverSwitch::Settings, 0},
        // The end of the text right after the switch character means run.
        Case{"a.scr /", SaverSwitch::Run, 0}, Case{"a.scr -", SaverSwitch::Run, 0},
        Case{"a.scr /x", SaverSwitch::Run, 0}, Case{"a.scr /sp 12", SaverSwitch::Run, 0},
        Case{"a.scr words only", SaverSwitch::Settings, 0},
        // Everything up to the first digit is skipped; the number ends at the first non-digit.
        Case{"a.scr /p abc", SaverSwitch::Preview, 0}, Case{"a.scr /p -42", SaverSwitch::Preview, 42},
        Case{"a.scr /p 12x34", SaverSwitch::Preview, 12}, Case{"a.scr /c::: 0008", SaverSwitch::Settings, 8},
        Case{"a.scr /p 99999999999999999999999999", SaverSwitch::Preview, UINTPTR_MAX}));

}  // namespace
