# shellcheck shell=bash
# Sourced, after wine-test-lib.sh, by the Wine scripts that check what reaches the default web
# browser (tests/viewer/win32/run-unpack.sh, tests/e2e/run-help.sh): a stand-in browser named in
# the prefix's browser setting, which Wine's winebrowser starts for every web address and every
# document that Windows opens with the browser. The caller sets
#   wine   the Wine runner (cmake/wine-run.sh, cmake/wine32-run.sh), an absolute path
# The setting found is put back when the script ends.
# shellcheck disable=SC2154 # wine comes from the caller

browsers_before=""

# stand_in_browser <folder>: every address given to the browser is appended to <folder>/urls,
# one a line, and the file it names (file:// addresses) is copied first to <folder>/page-N, N
# counting the addresses from 1: once an address is recorded, its page is there to compare.
# Web pages (.htm, .html) are made documents that the browser opens, as Windows always has
# them; a prefix made without Wine's HTML engine may not.
stand_in_browser() {
  local opened=$1
  mkdir -p "$opened"
  local browser=$opened/browser.sh
  cat >"$browser" <<SCRIPT
#!/bin/sh
# A stand-in web browser: records its argument and keeps a copy of the page it was given.
for url in "\$@"; do
  count=\$((\$(cat "$opened/urls" 2>/dev/null | wc -l) + 1))
  path=\$(printf '%s' "\$url" | sed 's|^file://||' | sed 's/%20/ /g')
  [ -f "\$path" ] && cp "\$path" "$opened/page-\$count"
  printf '%s\n' "\$url" >>"$opened/urls"
done
exit 0
SCRIPT
  chmod +x "$browser"
  # The browser setting is the prefix's: the one found is put back by restore_browsers.
  browsers_before=$(timeout 30 "$wine" reg query 'HKCU\Software\Wine\WineBrowser' /v Browsers 2>/dev/null </dev/null |
    tr -d '\r' | sed -n 's/^ *Browsers *REG_SZ *//p' || true)
  on_exit restore_browsers
  timeout 30 "$wine" reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /d "$browser" /f >/dev/null 2>&1 </dev/null
  local extension
  for extension in .htm .html; do
    timeout 30 "$wine" reg add "HKCR\\$extension" /ve /d htmlfile /f >/dev/null 2>&1 </dev/null
  done
}

restore_browsers() {
  if [ -n "$browsers_before" ]; then
    timeout 30 "$wine" reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /d "$browsers_before" /f
  else
    timeout 30 "$wine" reg delete 'HKCU\Software\Wine\WineBrowser' /v Browsers /f
  fi >/dev/null 2>&1 </dev/null || true
}

# browser_url <folder> <count>: the count-th address recorded, once there are that many (waits
# up to 15 seconds); empty when none came.
browser_url() {
  local opened=$1 count=$2
  for _ in $(seq 150); do
    [ -f "$opened/urls" ] && [ "$(wc -l <"$opened/urls")" -ge "$count" ] && break
    sleep 0.1
  done
  sed -n "${count}p" "$opened/urls" 2>/dev/null || true
}
