// The data root against the real registry. The values are put there with the system's own
// "reg" tool, as an administrator or an installer would, and removed again after every test.
// On 64-bit Windows the registry has a 32-bit and a 64-bit view of HKLM\SOFTWARE: an installer
// of the 32-bit program writes into the 32-bit one (WOW6432Node), and each program reads its
// own; these tests run in both builds.
#include <windows.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "project/UGlobal.h"
#include "tests/project/store_fixture.h"
#include "tests/support/temp_dir.h"

using namespace project;

namespace {

constexpr const char* kKeyForReg = "HKLM\\SOFTWARE\\Tarrowby Software\\Draftory";

// One argument for a command line, quoted so that the C runtime's splitting gives it back
// unchanged (backslashes double only before a quote, also the closing one).
std::string Quoted(const std::string& argument) {
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + '"';
}

// Runs "reg" with `arguments` and its output thrown away; returns its exit code.
DWORD RunReg(const std::vector<std::string>& arguments) {
  std::string commandLine = "reg.exe";
  for (const std::string& argument : arguments) commandLine += " " + Quoted(argument);

  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE nul = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                 OPEN_EXISTING, 0, nullptr);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = startup.hStdOutput = startup.hStdError = nul;
  PROCESS_INFORMATION process{};
  const BOOL started =
      CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
  CloseHandle(nul);
  if (!started) {
    ADD_FAILURE() << "cannot start " << commandLine;
    return static_cast<DWORD>(-1);
  }
  DWORD exitCode = static_cast<DWORD>(-1);
  if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return exitCode;
}

// The registry's two views of HKLM\SOFTWARE, by the flag that opens a key in each and the
// option that makes "reg" use it.
struct RegistryView {
  REGSAM flag;
  const char* regOption;
};
constexpr RegistryView k32BitView{KEY_WOW64_32KEY, "/reg:32"};
constexpr RegistryView k64BitView{KEY_WOW64_64KEY, "/reg:64"};
constexpr RegistryView kBothViews[] = {k32BitView, k64BitView};

bool KeyExists(const char* path, REGSAM view = 0) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ | view, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// Starts and ends every test without the key in either view; the parent key goes too when it
// is left empty.
class SystemRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { RemoveKey(); }
  void TearDown() override {
    RemoveKey();
    for (const RegistryView& view : kBothViews)
      EXPECT_FALSE(KeyExists(kStoreKey, view.flag)) << "the test left the key behind (" << view.regOption << ")";
  }
  static void RemoveKey() {
    for (const RegistryView& view : kBothViews) {
      if (KeyExists(kStoreKey, view.flag)) RunReg({"delete", kKeyForReg, "/f", view.regOption});
      // Refused while it has other keys.
      RegDeleteKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tarrowby Software", view.flag, 0);
    }
  }
  // In the program's own view, unless another is named.
  static void AddRoot(const std::string& type, const std::string& data, const char* viewOption = nullptr) {
    std::vector<std::string> arguments = {"add", kKeyForReg, "/v", "Root", "/t", type, "/d", data, "/f"};
    if (viewOption != nullptr) arguments.push_back(viewOption);
    ASSERT_EQ(RunReg(arguments), 0u) << type << " " << data << " " << (viewOption ? viewOption : "");
  }
};

struct RegistryCase {
  const char* label;
  const char* type;  // null: the key without any value
  const char* data;
  const char* expected;  // the data root, or the error's message
};

std::ostream& operator<<(std::ostream& out, const RegistryCase& c) { return out << c.label; }
constexpr auto LabelOf = [](const auto& info) { return std::string(info.param.label); };

class RegistryRoot : public SystemRegistryTest, public ::testing::WithParamInterface<RegistryCase> {};

TEST_P(RegistryRoot, ValueAddedWithRegGivesTheDataRoot) {
  const RegistryCase& c = GetParam();
  if (c.type == nullptr)
    ASSERT_EQ(RunReg({"add", kKeyForReg, "/f"}), 0u);
  else
    AddRoot(c.type, c.data);
  std::string result;
  try {
    result = GetDataRoot();
  } catch (const platform::Exception& error) {
    result = error.Message();
  }
  EXPECT_EQ(result, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    RegAdd, RegistryRoot,
    ::testing::Values(RegistryCase{"string", "REG_SZ", "C:\\Leafbook Data", "C:\\Leafbook Data\\"},
                      RegistryCase{"final_backslash", "REG_SZ", "C:\\Leafbook Data\\", "C:\\Leafbook Data\\\\"},
                      RegistryCase{"empty_string", "REG_SZ", "", "\\"},
                      RegistryCase{"expandable", "REG_EXPAND_SZ", "%SystemDrive%\\Data", "%SystemDrive%\\Data\\"},
                      RegistryCase{"dword", "REG_DWORD", "42", "Invalid data type for 'Root'"},
                      RegistryCase{"key_without_value", nullptr, nullptr, "\\"}),
    LabelOf);

TEST_F(SystemRegistryTest, WithoutTheKeyTheRootIsTheProgramFolder) {
  const std::string root = GetDataRoot();
  EXPECT_EQ(root, platform::FolderPart(platform::ProgramPath()));
  EXPECT_TRUE(root.ends_with("\\")) << root;
  EXPECT_TRUE(platform::FileExists(root + "project_registry_test.exe")) << root;
}

struct ViewCase {
  const char* label;
  bool in32BitView;  // the installer of the 32-bit program wrote "Root" there
  bool in64BitView;  // a 64-bit installer wrote it there
};

std::ostream& operator<<(std::ostream& out, const ViewCase& c) { return out << c.label; }

class RegistryViews : public SystemRegistryTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(RegistryViews, EachBuildReadsTheRootFromItsOwnView) {
  const ViewCase& c = GetParam();
  const std::string root32 = "C:\\Written for 32-bit programs";
  const std::string root64 = "C:\\Written for 64-bit programs";
  if (c.in32BitView) AddRoot("REG_SZ", root32, k32BitView.regOption);
  if (c.in64BitView) AddRoot("REG_SZ", root64, k64BitView.regOption);
  const bool is32Bit = sizeof(void*) == 4;
  const bool inOwnView = is32Bit ? c.in32BitView : c.in64BitView;
  const std::string expected =
      inOwnView ? (is32Bit ? root32 : root64) + "\\" : platform::FolderPart(platform::ProgramPath());
  EXPECT_EQ(GetDataRoot(), expected) << (is32Bit ? "32-bit build" : "64-bit build");
}

INSTANTIATE_TEST_SUITE_P(Views, RegistryViews,
                         ::testing::Values(ViewCase{"both", true, true}, ViewCase{"only_32_bit", true, false},
                                           ViewCase{"only_64_bit", false, true}),
                         LabelOf);

TEST_F(SystemRegistryTest, TheStoreWorksInTheFolderTheRegistryNames) {
  TempDir dir;
  AddRoot("REG_SZ", dir.Path().string());
  ProjectRecord record;
  record.Set(ProjectField::ProductName, "Widget");
  SaveProject(record, "Widget");
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() / "Widget" / "navigation.dat"));
  EXPECT_EQ(ListProjects(), std::vector<std::string>{"Widget"});
  ProjectRecord loaded;
  LoadProject(loaded, "Widget");
  EXPECT_EQ(loaded.Get(ProjectField::ProductName), "Widget");
}

}  // namespace
