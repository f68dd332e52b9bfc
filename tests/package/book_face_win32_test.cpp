// A book on the real viewer stub of this build, as Windows reads it: the system's version API
// finds the product's name and version, the shell extracts the book's own icon, and the book
// still runs and writes every entry exactly (/extract).
#include <windows.h>

#include <gtest/gtest.h>
#include <shellapi.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "package/Maker_U1.h"
#include "project/project_settings.h"
#include "tests/support/bytes.h"
#include "tests/support/temp_dir.h"

namespace {

// A brand that says nothing: this test is about the stub's resources.
class FixedBrand : public branding::IBrandStrings {
 public:
  std::string Name() const override { return "Vellora"; }
  std::string Homepage() const override { return {}; }
  std::string Info() const override { return {}; }
};

class IconHost : public package::PlainMakerHost {
 public:
  IconHost(const project::IProjectSettings& settings, const branding::IBrandStrings& brand, std::string icon)
      : PlainMakerHost(settings, brand), icon_(std::move(icon)) {}
  package::BookFaceOptions FaceOptions() const override { return {icon_, true, "Tarrowby Software", "(c) 2026"}; }

 private:
  std::string icon_;
};

// An icon file of one 32 by 32 image in 32-bit colour, every pixel pure red (BGRA 00 00 FF FF).
Bytes RedIcon() {
  constexpr std::uint32_t kSide = 32;
  Bytes image(40 + kSide * kSide * 4 + kSide * 4, 0);  // header, pixels, AND mask (rows of 4 bytes)
  const auto put32 = [&image](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  put32(0, 40);
  put32(4, kSide);
  put32(8, kSide * 2);  // the colour rows and the mask rows
  image[12] = 1;
  image[14] = 32;
  for (std::size_t pixel = 0; pixel < kSide * kSide; ++pixel) {
    image[40 + pixel * 4 + 2] = 0xFF;
    image[40 + pixel * 4 + 3] = 0xFF;
  }
  Bytes file(6 + 16 + image.size(), 0);
  file[2] = 1;
  file[4] = 1;
  file[6] = kSide;
  file[7] = kSide;
  file[10] = 1;
  file[12] = 32;
  const auto size = static_cast<std::uint32_t>(image.size());
  for (int i = 0; i < 4; ++i) file[14 + i] = static_cast<std::uint8_t>(size >> (8 * i));
  file[18] = 22;
  std::copy(image.begin(), image.end(), file.begin() + 22);
  return file;
}

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::wstring VersionText(const std::vector<std::uint8_t>& info, const wchar_t* name) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring query = std::wstring(L"\\StringFileInfo\\000004b0\\") + name;
  if (!VerQueryValueW(info.data(), query.c_str(), &value, &length) || length == 0) return L"(none)";
  return static_cast<const wchar_t*>(value);
}

TEST(BookFaceOnWindows, TheSystemReadsTheBooksVersionAndIconAndTheBookRuns) {
  TempDir dir;
  const std::string page = dir / "index.htm";
  WriteFileBytes(page, "<html><body>Harbour Walk</body></html>");
  const std::string icon = dir / "favicon.ico";
  WriteFileBytes(icon, ToText(RedIcon()));
  project::ProjectRecord settings;
  settings.Set(project::ProjectField::ProductName, "Harbour Walk");
  settings.Set(project::ProjectField::Version, "2.1");
  FixedBrand brand;
  IconHost host(settings, brand, icon);
  const std::string book = dir / "Harbour Walk.exe";
  package::TMaker(VELLORA_STUB_FILE, {page}, book, host).Build();
  ASSERT_TRUE(host.warnings.empty()) << host.warnings.front();

  // "GetFileVersionInfoW", "VerQueryValueW": the language-neutral Unicode table, 000004b0.
  const std::wstring path = Wide(book);
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
  ASSERT_GT(size, 0u);
  std::vector<std::uint8_t> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));
  EXPECT_EQ(VersionText(info, L"ProductName"), L"Harbour Walk");
  EXPECT_EQ(VersionText(info, L"ProductVersion"), L"2.1");
  EXPECT_EQ(VersionText(info, L"FileDescription"), L"Harbour Walk");
  EXPECT_EQ(VersionText(info, L"OriginalFilename"), L"Harbour Walk.exe");
  EXPECT_EQ(VersionText(info, L"CompanyName"), L"Tarrowby Software");
  void* fixed = nullptr;
  UINT fixedLength = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", &fixed, &fixedLength));
  EXPECT_EQ(static_cast<const VS_FIXEDFILEINFO*>(fixed)->dwFileVersionMS, 0x00020001u);

  // "ExtractIconExW": the first icon group of the file, drawn: the book's red, not the viewer's.
  HICON large = nullptr;
  ASSERT_GE(ExtractIconExW(path.c_str(), 0, &large, nullptr, 1), 1u);
  ASSERT_NE(large, nullptr);
  ICONINFO iconInfo{};
  ASSERT_TRUE(GetIconInfo(large, &iconInfo));
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = 32;
  format.bmiHeader.biHeight = 32;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  std::vector<std::uint32_t> pixels(32 * 32);
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDIBits(screen, iconInfo.hbmColor, 0, 32, pixels.data(), &format, DIB_RGB_COLORS), 32);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(pixels[16 * 32 + 16] & 0xFFFFFF, 0xFF0000u) << "red in the middle";
  DeleteObject(iconInfo.hbmColor);
  DeleteObject(iconInfo.hbmMask);
  DestroyIcon(large);

  // The book still starts and finds its pages.
  const std::string out = dir / "extracted";
  std::wstring command = L"\"" + path + L"\" /extract \"" + Wide(out) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(
      CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
  DWORD exitCode = 1;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  EXPECT_EQ(exitCode, 0u);
  EXPECT_EQ(ReadFileBytes(std::filesystem::path(out) / "index.htm"), ReadFileBytes(page));
}

}  // namespace
