# A small Sphinx project of our own, built at test time by run-sites-in-browser.sh: its HTML
# output (the default theme, alabaster), packed into a Leafbook and served, must keep its
# search, its term highlighting and its styles in a real browser. "barnacle" is on two pages;
# "lanterns" is one page's title.
project = "Harbour Handbook"
author = "Vellora"
html_theme = "alabaster"
