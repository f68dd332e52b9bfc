#pragma once
// What the viewer does with an entry a reader opens, by its name's extension: the browser
// engine shows pages, pictures and the like; documents, archives and media the engine has no
// viewer for go to the reader's default program for their type; programs and scripts are
// never started, whatever their type, because a Leafbook is outside input.

#include <string_view>

namespace viewer {

enum class EntryKind {
  Page,      // shown by the engine (also every name the lists below do not know)
  Document,  // opened with the reader's default program: pdf, archives, office documents, media
  Program,   // never started: .exe, .bat, .js, .lnk, .msi and the like
};

// The kind of the entry named `name` (any letter case). Program names are checked first, so
// no document type can make a program start.
EntryKind KindOfEntry(std::string_view name);

// The MIME type of a file by its name's extension (any letter case): empty for an extension not
// in the viewer's table.
std::string_view MimeTypeOf(std::string_view name);

// True for the program entries a page may still load as its scripts ("x.js", "x.vbs"): the
// protocol serves those, and refuses the others even when no navigation asks for them.
bool IsPageScript(std::string_view name);

}  // namespace viewer
