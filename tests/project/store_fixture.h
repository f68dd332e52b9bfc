#pragma once
// A fresh data root for one test: a temporary folder that a fake registry names as "Root".

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/paths.h"
#include "project/UGlobal.h"
#include "tests/support/fake_registry.h"
#include "tests/support/temp_dir.h"

inline constexpr const char* kStoreKey = "SOFTWARE\\Tarrowby Software\\Draftory";

class StoreTest : public ::testing::Test {
 protected:
  StoreTest() {
    registry_.CreateKey(kStoreKey);
    registry_.SetString("Root", dir_.Path().string());
  }

  static std::string Separator() { return std::string(1, platform::PathSeparator()); }
  // The data root that the store should find: the folder with one separator appended.
  std::string Root() const { return dir_.Path().string() + Separator(); }
  std::string Folder(const std::string& product) const { return Root() + product; }
  std::string File(const std::string& product, const std::string& file) const {
    return Folder(product) + Separator() + file;
  }
  // Writes one of a product's files, creating the product folder when needed.
  void Put(const std::string& product, const std::string& file, const std::string& bytes) const {
    std::filesystem::create_directories(Folder(product));
    WriteFileBytes(File(product, file), bytes);
  }
  std::string Bytes(const std::string& product, const std::string& file) const {
    const auto bytes = ReadFileBytes(File(product, file));
    return std::string(bytes.begin(), bytes.end());
  }

  TempDir dir_;
  FakeRegistry registry_;
  project::RegistryDataRoot dataRoot_{registry_};
};
