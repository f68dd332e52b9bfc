#include "cli/usage.h"

namespace cli {

std::string ToolUsage() {
  return "Usage: leafbook <command> [options]\n"
         "\n"
         "Builds Leafbooks from the products set up in the Vellora wizard; shows, checks and\n"
         "unpacks what a Leafbook holds; and opens a Leafbook in the desktop's web browser.\n"
         "\n"
         "Commands:\n"
         "  build NAME           build the product NAME as the wizard's Create button would\n"
         "  pack DIR             build a Leafbook from every file below the folder DIR\n"
         "  list [--long] FILE   show a Leafbook's settings and entries\n"
         "  verify FILE          check a Leafbook completely, expanding every entry\n"
         "  extract FILE --to DIR  write a Leafbook's files below DIR\n"
         "  view FILE            read a Leafbook in the desktop's web browser\n"
         "  serve FILE           serve a Leafbook to the browsers of this machine\n"
         "  search FILE QUERY...  find the pages of a Leafbook that hold every word of QUERY\n"
         "\n"
         "Options:\n"
         "  --help, -h, /?       show this text, or a command's ('leafbook build --help')\n"
         "  --version            show the tool's version\n"
         "\n"
         "Exit codes: 0 success, 1 the work failed, 2 wrong usage.\n";
}

std::string BuildUsage() {
  return "Usage: leafbook build [options] NAME\n"
         "\n"
         "Loads the product NAME from its folder in the data root, exactly as typing NAME into\n"
         "the wizard's product name does, and builds its Leafbook as the wizard's Create button\n"
         "does: the same check of the values, the listed files that exist, the stub\n"
         "\"extractor.sys\" from the data root. Without an output file in the product, the\n"
         "Leafbook is written to the data root under the loaded product name, with \".exe\"\n"
         "(the folder \"Default\", for one, holds the name of the product saved last). A\n"
         "Leafbook already at the output path is replaced only when the new one is complete.\n"
         "The book's file properties carry the product name and version, and its icon is the\n"
         "site's own (see --icon).\n"
         "\n"
         "  --root DIR     the data root (default: the registry value on Windows, else the\n"
         "                 program's folder)\n"
         "  --output FILE  write the Leafbook here instead of the product's output file\n"
         "  --stub FILE    use this viewer stub instead of the data root's \"extractor.sys\"\n"
         "  --jobs N       compress up to N files at once (default: the number of processors);\n"
         "                 the Leafbook is the same for every N\n"
         "  --icon FILE    the book's icon: an .ico, or a .png of at most 256 by 256 pixels\n"
         "                 (default: a favicon.ico listed in the home page's folder, else the\n"
         "                 viewer's own icon)\n"
         "  --company TEXT   the company named in the book's file properties\n"
         "  --copyright TEXT the copyright named in the book's file properties\n";
}

std::string PackUsage() {
  return "Usage: leafbook pack [options] DIR\n"
         "\n"
         "Builds a Leafbook from every file below the folder DIR, the files that dropping DIR on\n"
         "the wizard's file list adds: a folder's files before its sub-folders', each sorted with\n"
         "A to Z compared without case; hidden and system files and folders, names starting with\n"
         "a dot and links to folders are left out and reported. The values are checked and the\n"
         "Leafbook built as the wizard's Create button does, so the result is what the wizard\n"
         "builds from the same values and files. Page options take paths relative to DIR.\n"
         "\n"
         "  --output FILE        the Leafbook (default: the product name with \".exe\", here)\n"
         "  --name NAME          the product name (default: the folder's name)\n"
         "  --version TEXT       the product version (default: 1.0)\n"
         "  --home PAGE          the home page (default: index.htm, index.html, default.htm or\n"
         "                       default.html at the top of DIR, else the only page there)\n"
         "  --intro PAGE         the page shown the first time a reader opens the Leafbook\n"
         "  --splash FILE        a .bmp below DIR shown while the Leafbook starts\n"
         "  --about TEXT         the About text (default: the product name and version)\n"
         "  --about-file FILE    the About text from a file\n"
         "  --homepage-url URL   the product's web page\n"
         "  --ordering-url URL   the product's ordering page\n"
         "  --icon FILE          the book's icon: an .ico, or a .png of at most 256 by 256\n"
         "                       pixels (default: favicon.ico at the top of DIR, else the\n"
         "                       viewer's own icon)\n"
         "  --company TEXT       the company named in the book's file properties\n"
         "  --copyright TEXT     the copyright named in the book's file properties\n"
         "  --stub FILE          the viewer stub (default: the data root's \"extractor.sys\")\n"
         "  --jobs N             compress up to N files at once (default: the number of processors)\n"
         "  --save               also save the values as the product NAME in the data root, so\n"
         "                       that the wizard and 'leafbook build NAME' find them\n"
         "  --root DIR           with --save: the data root (default: the registry value on\n"
         "                       Windows, else the program's folder)\n"
         "\n"
         "Example:\n"
         "  leafbook pack examples/site --name \"Harbour Walk\" --version 2.1 \\\n"
         "      --about-file examples/about.txt --stub build/win32/bin/extractor.sys\n";
}

std::string ListUsage() {
  return "Usage: leafbook list [--long] FILE\n"
         "\n"
         "Shows the header of the Leafbook FILE (brand strings, product values, About text) and a\n"
         "table of its entries: path, stored bytes, original bytes and ratio. A path longer than\n"
         "the path column shows its end after \"...\".\n"
         "\n"
         "  --long   show every path whole, in the last column\n";
}

std::string VerifyUsage() {
  return "Usage: leafbook verify [--jobs N] FILE\n"
         "\n"
         "Reads the whole Leafbook FILE, checks every length and field against the format and\n"
         "expands every entry. Exits with 0 when all is sound; otherwise names what is damaged,\n"
         "which entry and at which offset, and exits with 1.\n"
         "\n"
         "  --jobs N   expand up to N entries at once (default: the number of processors); the\n"
         "             damaged entry named is the first in the book for every N\n";
}

std::string ExtractUsage() {
  return "Usage: leafbook extract [--jobs N] FILE --to DIR [--force]\n"
         "\n"
         "Writes every entry of the Leafbook FILE below DIR, keeping the folders below the\n"
         "entries' common folder. Entry paths are made safe: drive letters, network and device\n"
         "prefixes, leading separators, \".\" and \"..\" parts and device names (CON, NUL, COM1,\n"
         "...) are neutralised, and an entry that would land outside DIR is refused. Links are\n"
         "never followed out of DIR. Each file is written under a temporary name and takes its\n"
         "final name only when complete.\n"
         "\n"
         "  --to DIR   the folder to write into (created when missing)\n"
         "  --force    replace files that exist already (without it they are left alone and\n"
         "             the command fails)\n"
         "  --jobs N   expand up to N entries at once (default: the number of processors); the\n"
         "             files and messages are the same, in book order, for every N\n";
}

std::string ViewUsage() {
  return "Usage: leafbook view [--port N] FILE\n"
         "\n"
         "Reads the Leafbook FILE in the desktop's web browser: serves it as 'leafbook serve\n"
         "--open' does, from memory, until Ctrl+C. The first page is the publication's intro page\n"
         "the first time this user opens it, its home page after that (remembered in\n"
         "$XDG_STATE_HOME/vellora-leafbook, else ~/.local/state/vellora-leafbook; on Windows in\n"
         "vellora-leafbook in the local application data folder). Nothing is unpacked to disk.\n"
         "\n"
         "  --port N   serve on port N (default: the book's own port when free)\n";
}

std::string ServeUsage() {
  return "Usage: leafbook serve [--port N] [--open] FILE\n"
         "\n"
         "Serves the Leafbook FILE to the web browsers of this machine, from memory, until Ctrl+C\n"
         "(or SIGTERM): prints the address of its home page, at http://127.0.0.1:PORT/ under a\n"
         "secret path made afresh for each run, and answers only requests for that path and\n"
         "that host. Pages, pictures, folders' index pages, the search and contents pages and\n"
         "the pages saying what is missing or damaged are served as the Windows viewer shows\n"
         "them; programs in the book are never served.\n"
         "\n"
         "  --port N   serve on port N, failing when it is in use (default: a port of the book's\n"
         "             own, the same on every run when free, else one the system picks)\n"
         "  --open     also open the address in the desktop's web browser (the intro page the\n"
         "             first time, as 'leafbook view' does)\n";
}

std::string SearchUsage() {
  return "Usage: leafbook search [--limit N] [--stats] [--explain] [--jobs N] FILE QUERY...\n"
         "\n"
         "Finds the pages of the Leafbook FILE (its .htm, .html and .txt entries) that hold every\n"
         "word of QUERY, in any order; words in double quotes are a phrase, found only together\n"
         "and in that order. Letter case and the accents of Latin letters do not matter, and a\n"
         "word matches where a word of the text begins (\"walk\" finds \"walking\"). Pages are\n"
         "read as a browser shows them: tags, scripts, styles and comments left out. A page whose\n"
         "title (up to \" - \", \" | \", \"(\" or a long dash between spaces) is the query comes\n"
         "first, then pages whose title holds every word; then pages rank by BM25: matches in\n"
         "the title count more than in the text, rare words more than common ones, a short page\n"
         "more than a long one with as many matches. Equal pages keep their order in the book. A\n"
         ".txt entry that holds the words of a page is left out. Each result shows its rank,\n"
         "title, entry path and a snippet with the matches in bold (between [ and ] when the\n"
         "output is no terminal).\n"
         "A damaged entry is named on the error stream and left out.\n"
         "\n"
         "  --limit N  show the first N results (default: 10)\n"
         "  --stats    also print how many pages and bytes of text were searched, and the time\n"
         "  --explain  also print why each result ranks where it does: its title's match, its\n"
         "             score, and each word's matches in the title and text and part of the score\n"
         "  --jobs N   read up to N pages at once (default: the number of processors)\n"
         "\n"
         "Exit codes: 0 a page was found, 1 none was (or the Leafbook cannot be read), 2 wrong\n"
         "usage.\n";
}

}  // namespace cli
