#pragma once
// Whether a product name can be the name of its product folder. The store puts the name after
// the data root unchanged, so a name that Windows cannot take as a folder name (or that names a
// device, or a deeper folder) would make every save of that product fail. The wizard checks the
// name when the author leaves the Project page, `leafbook build` before it loads the product.
// The rules are Windows' rules on every system: the product folders are made for Windows.

#include <cstddef>
#include <string>

namespace project {

// The longest data root and product name that leave room for the store's longest file path
// (the product's "navigation.dat") within the ANSI file calls' 259 characters.
std::size_t LongestProductName(const std::string& dataRoot);

// The problem that keeps `name` from being a folder name directly under `dataRoot` (a folder
// path ending in its separator), as one sentence for the author; empty when the name is fine.
// An empty name is fine here: it stands for "Default". A name is refused when it holds
// \ / : * ? " < > | or a control character (bytes 1 to 31), ends in a dot or a blank, is a
// reserved device name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, in any letter case,
// also followed by an extension, "nul.txt"), or is longer than LongestProductName(dataRoot).
std::string ProductNameProblem(const std::string& name, const std::string& dataRoot);

}  // namespace project
