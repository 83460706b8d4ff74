#!/usr/bin/env bash
# Writes a fontconfig file (the path given) that includes the system's
# configuration and rejects the Purisa face, so that a program started with
# FONTCONFIG_FILE set to it substitutes another face, as on a desktop without
# Purisa.
set -euo pipefail
cat >"$1" <<'XML'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont>
    <rejectfont>
      <pattern><patelt name="family"><string>Purisa</string></patelt></pattern>
    </rejectfont>
  </selectfont>
</fontconfig>
XML
