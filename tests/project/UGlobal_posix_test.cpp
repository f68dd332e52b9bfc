// The store on POSIX, where names that start with a dot are hidden.
#include <gtest/gtest.h>

#include "tests/project/store_fixture.h"

using namespace project;

namespace {

TEST_F(StoreTest, ListProjectsPassesOverDotFolders) {
  Put(".hidden", "navigation.dat", "");
  Put("shown", "navigation.dat", "");
  EXPECT_EQ(ListProjects(dataRoot_), std::vector<std::string>{"shown"});
}

}  // namespace
