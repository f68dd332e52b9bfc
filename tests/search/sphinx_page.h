#pragma once
// A page of a site that a documentation generator (Sphinx) made, and the reStructuredText
// source of the page that it ships beside it as `_sources/guide/install.rst.txt`, written after
// what Sphinx 5 makes: the page has the site's navigation, a heading link, an admonition and a
// reference's text; the source has a link target, heading underlines, a directive, a role and
// inline markup instead.

namespace search {

inline constexpr const char* kSphinxPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\" />"
    "<title>Installing the tool &#8212; Harbour 1.0 documentation</title></head><body>"
    "<div class=\"related\" role=\"navigation\"><h3>Navigation</h3><ul>"
    "<li class=\"right\"><a href=\"../genindex.html\" title=\"General Index\">index</a></li>"
    "<li class=\"right\"><a href=\"usage.html\" title=\"Using the tool\">next</a> |</li>"
    "<li><a href=\"../index.html\">Harbour 1.0 documentation</a> &#187;</li></ul></div>"
    "<div class=\"body\" role=\"main\"><section id=\"installing-the-tool\"><span id=\"install\"></span>"
    "<h1>Installing the tool<a class=\"headerlink\" href=\"#installing-the-tool\" "
    "title=\"Permalink to this heading\">\xC2\xB6</a></h1>"
    "<p>The tool runs on every system that has a C++ compiler. Download the archive, unpack it into "
    "a folder of your own and run the installer from that folder.</p>"
    "<div class=\"admonition note\"><p class=\"admonition-title\">Note</p>"
    "<p>The installer needs <strong>write access</strong> to the folder it installs into, and "
    "<em>no</em> other rights.</p></div>"
    "<p>See <a class=\"reference internal\" href=\"usage.html#usage\"><span class=\"std std-ref\">"
    "Using the tool</span></a> for the first steps after the installation, and the "
    "<a class=\"reference external\" href=\"https://example.com/faq\">questions asked most often</a> "
    "when something goes wrong.</p>"
    "<div class=\"highlight-sh notranslate\"><div class=\"highlight\"><pre><span></span>./configure "
    "<span class=\"o\">&amp;&amp;</span> make install</pre></div></div>"
    "</section></div>"
    "<div class=\"sphinxsidebar\" role=\"navigation\"><h3>Previous topic</h3><p><a href=\"../index.html\">"
    "Harbour</a></p><h3>Next topic</h3><p><a href=\"usage.html\">Using the tool</a></p>"
    "<h3>This Page</h3><ul><li><a href=\"../_sources/guide/install.rst.txt\" rel=\"nofollow\">"
    "Show Source</a></li></ul><h3 id=\"searchlabel\">Quick search</h3></div>"
    "<div class=\"footer\">&#169;2024, Harbour. Created using Sphinx 5.3.0.</div></body></html>\n";

inline constexpr const char* kSphinxSource =
    ".. _install:\n"
    "\n"
    "Installing the tool\n"
    "===================\n"
    "\n"
    "The tool runs on every system that has a C++ compiler. Download the archive,\n"
    "unpack it into a folder of your own and run the installer from that folder.\n"
    "\n"
    ".. note::\n"
    "\n"
    "   The installer needs **write access** to the folder it installs into, and\n"
    "   *no* other rights.\n"
    "\n"
    "See :ref:`usage` for the first steps after the installation, and the\n"
    "`questions asked most often <https://example.com/faq>`_ when something goes wrong.\n"
    "\n"
    ".. code-block:: sh\n"
    "\n"
    "   ./configure && make install\n";

}  // namespace search
