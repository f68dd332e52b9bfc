#pragma once
// Windows only: unpack folders below a folder given by its wide path, for programs that use
// the wide API throughout (the viewer stub).

#include <memory>
#include <string>

#include "package/unpack_folder.h"

namespace package {

std::unique_ptr<ITemporaryFolder> OpenTemporaryFolder(const std::wstring& path);

}  // namespace package
