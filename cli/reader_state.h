#pragma once
// What `leafbook view` remembers for the user between runs: that a publication's intro page
// was shown, so that later runs open its home page (the intro-once rule of the viewer).

#include <string>

#include "package/leafbook_layout.h"

namespace cli {

// The name under which a publication is remembered: its product name and version made safe as
// one file name, and a hash of its brand name, product name and version as they stand, so that
// names made alike stay apart: "Harbour_Walk-1.0-3f2a9c01d4e5b6a7".
std::string PublicationKey(const package::LeafbookHeader& header);

// The intro-once rule's memory, per user and publication: the file "<key>.intro-shown" in
// `stateRoot`. RememberIntroShown makes the folder when missing and raises platform::Exception
// when the file cannot be written.
bool IntroShown(const std::string& stateRoot, const std::string& key);
void RememberIntroShown(const std::string& stateRoot, const std::string& key);

}  // namespace cli
