#pragma once
// A book's face in Explorer, on the taskbar and in the download warnings: the stub's copy
// gets the publication's version information always, and its icon when there is one. The
// viewer loads its icon by its group's number from its own file (LoadIconW for its window
// classes, whose small icon the system takes from the same group: "WNDCLASSEXW structure",
// hIconSm; the About box's ICON control): the group keeps the stub's number, so the window,
// its taskbar button and the About box show the book's icon. The shell's icon of a file is its
// first icon group (index 0: "ExtractIconExW function").

#include <cstdint>
#include <string>
#include <vector>

#include "package/maker_host.h"

namespace package {

// Gives `stub`, the bytes of the stub at `stubPath` copied for the book at `outputPath`, the
// version information from the host's ProductName and Version, the output's file name and the
// host's FaceOptions, and the icon those options name. Returns where the CheckSum field lies
// in the rewritten stub (zeroed, for the builder to set over the finished file), or -1 when
// the stub is left exactly as it was: when it is no PE file, or signed (the hosts warn of
// that: signed_stub.h), without a word; when its layout cannot be rewritten safely, with a
// warning through host.Warn. An icon found in the site that cannot
// be used is passed over with a warning. An icon that the author chose and that cannot be
// used raises EIconError (or EFOpenError, EReadError): then nothing is written.
std::int64_t GiveStubItsFace(std::vector<std::uint8_t>& stub, const std::string& stubPath,
                             const std::string& outputPath, IMakerHost& host);

}  // namespace package
