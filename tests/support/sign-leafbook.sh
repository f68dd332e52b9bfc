#!/usr/bin/env bash
# Signs a Leafbook as its author would (osslsigncode, Authenticode), with a throwaway key and
# self-signed certificate that openssl makes in FOLDER, and checks that the signature is valid.
# For the tests that drive the viewer under Wine.
#
#   sign-leafbook.sh <Leafbook> <signed copy> <folder>
# Exit code 3 when osslsigncode or openssl is not installed, 1 when a tool fails.
set -euo pipefail
book=$1
signed=$2
folder=$3

command -v osslsigncode >/dev/null && command -v openssl >/dev/null || exit 3
mkdir -p "$folder"
if [ ! -s "$folder/cert.pem" ]; then
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=Leafbook-test \
    -keyout "$folder/key.pem" -out "$folder/cert.pem" >"$folder/openssl.log" 2>&1
fi
rm -f "$signed"  # osslsigncode does not overwrite a file
osslsigncode sign -certs "$folder/cert.pem" -key "$folder/key.pem" -in "$book" -out "$signed" >"$folder/sign.log" 2>&1
osslsigncode verify -CAfile "$folder/cert.pem" -in "$signed" >"$folder/verify.log" 2>&1
